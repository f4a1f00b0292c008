#!/usr/bin/env bash
# Builds the tree of scripts/test.sh's second pass and of scripts/fuzz.sh in BUILD_DIR: clang, every
# program and test under AddressSanitizer and UndefinedBehaviorSanitizer, and the libFuzzer targets.
# Usage: scripts/sanitize-build.sh BUILD_DIR [OPTIMISATION]
# OPTIMISATION (default -O1, which fuzzes faster) applies when BUILD_DIR is configured; -O0 builds in
# about two thirds of the time. Line tables only: enough for the sanitizers' stack traces.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
optimisation=${2:--O1}

if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$optimisation -gline-tables-only" -DKANALEYA_BUILD_BENCH=OFF \
        -DKANALEYA_BUILD_FUZZERS=ON
fi
cmake --build "$build"
