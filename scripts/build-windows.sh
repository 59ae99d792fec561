#!/usr/bin/env bash
# Builds the Windows release from this clone: Qt for Windows (once per machine, cached by
# scripts/build-qt-windows.sh), then the program cross-built with MinGW-w64 (the windows
# preset of CMakePresets.json, which finds Qt for Windows through
# SORUVEKA_QT_WINDOWS_PREFIX) and from it (cmake/WindowsRelease.cmake)
#   build/windows/dist/soruveka-<version>-windows-x64.zip         the portable copy
#   build/windows/dist/soruveka-<version>-windows-x64-setup.exe   the installer
# With --tests the same build also has the test programs, which `ctest --preset windows`
# runs under Wine (what scripts/test.sh does); with --bench, the benchmark
# build/windows/roulette_run.exe, which bench/run_under_wine.py runs. Neither goes into
# the zip or the installer. SORUVEKA_JOBS sets the number of compile jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
tests=OFF
bench=OFF
for option in "$@"; do
  case "$option" in
    --tests) tests=ON ;;
    --bench) bench=ON ;;
    *) echo "usage: $0 [--tests] [--bench]" >&2; exit 2 ;;
  esac
done
bash scripts/setup.sh
jobs=${SORUVEKA_JOBS:-$(nproc)}

SORUVEKA_QT_WINDOWS_PREFIX=$(bash scripts/build-qt-windows.sh | tail -n1)
export SORUVEKA_QT_WINDOWS_PREFIX
cmake --preset windows -DSORUVEKA_BUILD_TESTS="$tests" -DSORUVEKA_BUILD_BENCH="$bench"
cmake --build --preset windows -j "$jobs"
ls -l build/windows/dist
