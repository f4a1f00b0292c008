#!/usr/bin/env bash
# Builds from scratch and runs every test twice: built with g++ in build-test/, then with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer in build-sanitize/, followed by a short run of every
# fuzz target (scripts/fuzz.sh, 10 s each). Exits non-zero on any failure or finding.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-test"
sanitize="$root/build-sanitize"

"$root/scripts/install-deps.sh"
rm -rf "$build" "$sanitize"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build"

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --timeout 300

# Unoptimised: the quickest to build, and the tests and a short fuzz run need no speed.
"$root/scripts/sanitize-build.sh" "$sanitize" -O0
ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$sanitize" --output-on-failure --timeout 300

"$root/scripts/fuzz.sh" 10 "$sanitize"
