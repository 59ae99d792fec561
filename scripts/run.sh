#!/usr/bin/env bash
# Set up, build a release build and start the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSORUVEKA_BUILD_TESTS=OFF -DSORUVEKA_BUILD_BENCH=OFF
cmake --build build/release
exec ./build/release/soruveka
