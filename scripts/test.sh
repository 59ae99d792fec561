#!/usr/bin/env bash
# Set up, build with warnings as errors and run every test (what CI runs, through .ci/run).
# Each build and test step is a preset of CMakePresets.json; each step's start time is in
# the log (=== step: time).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
# step NAME: the start of a step, with the time, in the log.
step() { echo "=== $1: $(date -u +%H:%M:%S)"; }

step "Linux build"
cmake --preset test
cmake --build --preset test -j "$jobs"
step "Linux tests"
ctest --preset test -j "$jobs"
# The tests labelled `serial` (Orca), alone on the machine: tests/e2e/CMakeLists.txt says why.
step "Linux tests that run alone"
ctest --preset test-serial

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer, with leak
# detection, stack-use-after-return and initialisation-order checks on (tests/README.md).
step "sanitizer build"
cmake --preset asan
cmake --build --preset asan -j "$jobs"
step "sanitizer tests"
ctest --preset asan -j "$jobs"

step "fuzzer"
bash tests/fuzz/run.sh 60

# Built, installed, run as an installed copy and removed again; needs root or sudo
# without a password.
step "Debian package"
if [ "$(id -u)" -eq 0 ] || sudo -n true 2>/dev/null; then
  bash scripts/test-deb.sh
else
  echo "skip: the Debian package round trip needs root or sudo (bash scripts/test-deb.sh)"
fi

# Qt for Windows (built once per machine, then cached), the program with its Qt Test
# programs, the zip and the installer; then every test under Wine.
step "Windows build"
bash scripts/build-windows.sh --tests
step "Windows tests"
ctest --preset windows -j "$jobs"
step "done"
