#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and ASan/UBSan (the crash
# harness too, so that it keeps building), runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# clang compiles the sanitizer build in half the time g++ takes, which keeps a
# clean build and test run on two cores within ten minutes; its sanitizers'
# runtime is a package of its own, which clang only recommends.
"$top/scripts/deps.sh" clang libclang-rt-dev
build="${BUILD_DIR:-$top/build-test}"
# Line tables are all a sanitizer's report needs; full debug information
# makes the clean build a tenth longer.
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DVODI_WERROR=ON -DVODI_SANITIZE=ON -DVODI_UNITY=ON -DVODI_CRASH=ON
cmake --build "$build" --parallel "$(nproc)"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)"
