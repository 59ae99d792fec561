#!/usr/bin/env bash
# Set up, build with warnings as errors and run every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORUVEKA_WERROR=ON
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"

# Second pass: the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# with leak detection, stack-use-after-return and initialisation-order checks on (the
# options are set for every test in tests/CMakeLists.txt; the sanitizer_* tests fail
# without them). Leaks inside Qt and the system libraries are suppressed by name in
# tests/lsan.supp; nothing of the program's own is.
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ \
  -DSORUVEKA_SANITIZE=ON -DSORUVEKA_BUILD_BENCH=OFF
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan --output-on-failure -j "$jobs"

# The profile reader under libFuzzer for a minute (clang).
bash tests/fuzz/run.sh 60

# The Debian package: built, installed, run as an installed copy that saves to
# the per-user folder, and removed again. Needs root or sudo without a password.
if [ "$(id -u)" -eq 0 ] || sudo -n true 2>/dev/null; then
  bash scripts/test-deb.sh
else
  echo "skip: the Debian package round trip needs root or sudo (bash scripts/test-deb.sh)"
fi

# The Windows program: Qt for Windows is built once per machine from Debian's source (a
# cache outside the clone, reused by every later run); the README's Windows command then
# cross-builds the program, the zip, the installer and, asked to, the Qt Test programs,
# and every test runs under Wine in a private prefix (tests/windows/wine_run.py, CTest's
# emulator).
# Qt for Windows takes about 2,600 CPU-seconds to build: on a machine of fewer than four
# cores that has not built it yet, the whole pass would not fit CI's time, so the pass is
# left out there, saying so (bash scripts/build-qt-windows.sh builds it once beforehand).
if bash scripts/build-qt-windows.sh --cached >/dev/null || [ "$(nproc)" -ge 4 ]; then
  bash scripts/build-windows.sh --tests
  # The programs labelled wine_known_failure fail under Wine for reasons of Wine's own
  # (tests/ui/CMakeLists.txt says which); they are left out here, and named.
  echo "Windows pass: left out under Wine: $(ctest --test-dir build/windows -N -L wine_known_failure | sed -n 's/^ *Test *#[0-9]*: //p' | grep -v '^wine_prefix_' | tr '\n' ' ')"
  ctest --test-dir build/windows --output-on-failure -j "$jobs" -LE wine_known_failure
else
  echo "skip: the Windows pass: Qt for Windows is not built on this machine, and building it on $(nproc) cores would take CI's time (bash scripts/build-qt-windows.sh)"
fi
