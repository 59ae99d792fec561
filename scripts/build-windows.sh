#!/usr/bin/env bash
# Builds the Windows release from this clone: Qt for Windows (once per machine, cached by
# scripts/build-qt-windows.sh), the program cross-built with MinGW-w64, then
#   build/windows/dist/soruveka-<version>-windows-x64.zip         the portable copy
#   build/windows/dist/soruveka-<version>-windows-x64-setup.exe   the installer
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=${SORUVEKA_JOBS:-$(nproc)}

qt=$(bash scripts/build-qt-windows.sh | tail -n1)
build=build/windows
cmake -S . -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DCMAKE_PREFIX_PATH="$qt" \
  -DQT_HOST_PATH=/usr -DCMAKE_BUILD_TYPE=Release -DSORUVEKA_WERROR=ON \
  -DSORUVEKA_BUILD_TESTS=OFF -DSORUVEKA_BUILD_BENCH=OFF
cmake --build "$build" -j "$jobs"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=soruveka-$version-windows-x64
stage=$build/stage/$name
dist=$build/dist
rm -rf "$build/stage" "$dist"
mkdir -p "$dist"
cmake --install "$build" --prefix "$stage" --strip

(cd "$build/stage" && cmake -E tar cf "../dist/$name.zip" --format=zip "$name")

cmake -DSTAGE="$PWD/$stage" -DMANIFEST="$PWD/$build/install_manifest.txt" -DOUT="$PWD/$build/installer-files.nsh" -P cmake/NsisFileLists.cmake
makensis -V2 -INPUTCHARSET UTF8 \
  -DVERSION="$version" -DSTAGE="$PWD/$stage" -DFILES="$PWD/$build/installer-files.nsh" \
  -DICON="$PWD/assets/main/soruveka.ico" -DOUT_FILE="$PWD/$dist/$name-setup.exe" \
  packaging/windows/soruveka.nsi

ls -l "$dist"
