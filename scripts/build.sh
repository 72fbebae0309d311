#!/usr/bin/env bash
# Installs what is missing and builds the program as a clerk runs it: Release,
# into build/, each source compiled on its own.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVODI_TESTS=OFF -DVODI_BENCH=OFF
cmake --build "$top/build" --parallel "$(nproc)"
