#!/usr/bin/env bash
# Set up, build a release build and start the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --workflow --preset release
exec ./build/release/soruveka
