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
#
# Signing: given a certificate, the build signs soruveka.exe, soruveka.com, every DLL it
# ships, the installer and the uninstaller (packaging/windows/sign.sh, osslsigncode):
#   SORUVEKA_SIGN_PFX        a PKCS#12 file holding the certificate and its key
#   SORUVEKA_SIGN_PASSWORD   its password (never put on a command line)
#   SORUVEKA_SIGN_TIMESTAMP  optional: an RFC 3161 timestamp server's address
# Without SORUVEKA_SIGN_PFX the release is built unsigned, and this says so.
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
# Which certificate signs, never its password: a change packs the release again.
if [ -n "${SORUVEKA_SIGN_PFX:-}" ]; then
  [ -r "$SORUVEKA_SIGN_PFX" ] || { echo "SORUVEKA_SIGN_PFX names no readable file: $SORUVEKA_SIGN_PFX" >&2; exit 1; }
  signing="signed with $(realpath "$SORUVEKA_SIGN_PFX") $(sha256sum <"$SORUVEKA_SIGN_PFX" | cut -d' ' -f1), timestamp ${SORUVEKA_SIGN_TIMESTAMP:-none}"
else
  signing="unsigned"
  echo "Unsigned build: SORUVEKA_SIGN_PFX names no certificate, so nothing in the release is signed."
fi
stamp=build/windows/release/signing.txt
[ "$(cat "$stamp" 2>/dev/null)" = "$signing" ] || printf '%s\n' "$signing" >"$stamp"
cmake --build --preset windows -j "$jobs"
ls -l build/windows/dist
