#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and ASan/UBSan, runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
build="${BUILD_DIR:-$top/build-test}"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVODI_WERROR=ON -DVODI_SANITIZE=ON -DVODI_UNITY=ON
cmake --build "$build" --parallel "$(nproc)"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)"
