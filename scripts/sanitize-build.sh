#!/usr/bin/env bash
# Builds the tree of scripts/test.sh's second pass and of scripts/fuzz.sh in BUILD_DIR: clang, every
# program and test under AddressSanitizer and UndefinedBehaviorSanitizer, and the libFuzzer targets.
# Usage: scripts/sanitize-build.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1

if [ ! -f "$build/build.ninja" ]; then
    # Optimised a little and with line tables only: the build and the runs both stay quick.
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" -DKANALEYA_BUILD_BENCH=OFF \
        -DKANALEYA_BUILD_FUZZERS=ON
fi
cmake --build "$build"
