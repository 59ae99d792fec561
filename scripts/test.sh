#!/usr/bin/env bash
# Set up, build with warnings as errors and run every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
# step NAME: the start of a step, with the time, in the log.
step() { echo "=== $1: $(date -u +%H:%M:%S)"; }

# The Windows program, built in the background while the Linux passes run: Qt for Windows
# once per machine from Debian's source (scripts/build-qt-windows.sh: a cache outside the
# clone, reused by every later run; most of the CPU time the first time), then the
# README's Windows command, which cross-builds the program, the zip, the installer and,
# asked to, the Qt Test programs. It runs at the lowest priority the system has (idle
# scheduling, nice 19), so it takes only what the Linux passes leave: their tests spend
# much of their time waiting on timers, X servers and screen readers, and a waking test
# takes its core back at once. Its output lands in build/windows-build.log, shown when the
# Windows pass begins; the timeout bounds it, and it is stopped when this script ends early.
# At most eight compile jobs, so that its compilers and the Linux build's fit in memory
# together on a machine of many cores.
mkdir -p build
background_jobs=$((jobs < 8 ? jobs : 8))
step "Windows build started in the background (build/windows-build.log)"
SORUVEKA_QT_JOBS=$background_jobs SORUVEKA_JOBS=$background_jobs timeout 4800 nice -n 19 chrt --idle 0 \
  bash -c 'bash scripts/build-qt-windows.sh >/dev/null && bash scripts/build-windows.sh --tests' \
  </dev/null >build/windows-build.log 2>&1 &
windows_build=$!
# On an early end the whole background build stops (timeout leads its process group).
trap 'kill -TERM -- "-$windows_build" 2>/dev/null; kill -CONT -- "-$windows_build" 2>/dev/null || true' EXIT

step "Linux build"

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORUVEKA_WERROR=ON
cmake --build build/test -j "$jobs"
step "Linux tests"
ctest --test-dir build/test --output-on-failure -j "$jobs" -E '^e2e_orca$'
# The Orca test runs alone (tests/e2e/CMakeLists.txt says why): the background build is
# paused meanwhile.
step "Orca test, the background build paused"
kill -STOP -- "-$windows_build" 2>/dev/null || true
orca_status=0
ctest --test-dir build/test --output-on-failure -R '^e2e_orca$' || orca_status=$?
kill -CONT -- "-$windows_build" 2>/dev/null || true
[ "$orca_status" -eq 0 ]

step "sanitizer build"
# Second pass: the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# with leak detection, stack-use-after-return and initialisation-order checks on (the
# options are set for every test in tests/CMakeLists.txt; the sanitizer_* tests fail
# without them). Leaks inside Qt and the system libraries are suppressed by name in
# tests/lsan.supp; nothing of the program's own is.
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ \
  -DSORUVEKA_SANITIZE=ON -DSORUVEKA_BUILD_BENCH=OFF
cmake --build build/asan -j "$jobs"
step "sanitizer tests"
ctest --test-dir build/asan --output-on-failure -j "$jobs"

step "fuzzer"
# The profile reader under libFuzzer for a minute (clang).
bash tests/fuzz/run.sh 60

step "Debian package"
# The Debian package: built, installed, run as an installed copy that saves to
# the per-user folder, and removed again. Needs root or sudo without a password.
if [ "$(id -u)" -eq 0 ] || sudo -n true 2>/dev/null; then
  bash scripts/test-deb.sh
else
  echo "skip: the Debian package round trip needs root or sudo (bash scripts/test-deb.sh)"
fi

# The Windows pass: the background build above finished, then every test under Wine in a
# private prefix (tests/windows/wine_run.py, CTest's emulator).
step "waiting for the Windows build"
windows_status=0
wait "$windows_build" || windows_status=$?
trap - EXIT
if [ "$windows_status" -ne 0 ]; then
  tail -n 200 build/windows-build.log
  echo "FAIL: the Windows build ended with status $windows_status (124: its timeout)" >&2
  exit 1
fi
# The end of the build's log without the compilers' progress lines (the whole log stays in
# build/windows-build.log).
grep -v '^\[[0-9]*/[0-9]*\] ' build/windows-build.log | tail -n 60
step "Windows tests"
ctest --test-dir build/windows --output-on-failure -j "$jobs"
step "done"
