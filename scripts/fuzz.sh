#!/usr/bin/env bash
# Runs every libFuzzer target for SECONDS each (default 10) and fails on the first finding.
# Usage: scripts/fuzz.sh [SECONDS] [BUILD_DIR]
# BUILD_DIR (default build-fuzz/) is built by scripts/sanitize-build.sh first. Each target's corpus
# grows in BUILD_DIR/fuzz-corpus/, seeded from the test fixtures; a finding is kept in
# BUILD_DIR/fuzz-findings/ and reproduced by running the target on that file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
build=${2:-"$root/build-fuzz"}

"$root/scripts/sanitize-build.sh" "$build"

data="$root/tests/data"
declare -A seeds=(
    [decode]="$data/reader $data/reflist $data/writer"
    [m3u_reader]="$data/reader $data/writer $data/reflist $data/other"
    [m3u_roundtrip]="$data/reader $data/writer $data/reflist $data/other"
    [channelsets]="$data/reflist $data/ui"
    [formstate]="$data/formstate"
    [cli_arguments]="$root/fuzz/seeds/cli_arguments"
)
declare -A dictionaries=(
    [m3u_reader]=m3u.dict
    [m3u_roundtrip]=m3u.dict
    [formstate]=xml.dict
)

mkdir -p "$build/fuzz-findings"
for target in decode m3u_reader m3u_roundtrip channelsets formstate cli_arguments; do
    corpus="$build/fuzz-corpus/$target"
    mkdir -p "$corpus"
    options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1
        -artifact_prefix="$build/fuzz-findings/$target-")
    if [ -n "${dictionaries[$target]:-}" ]; then
        options+=(-dict="$root/fuzz/${dictionaries[$target]}")
    fi
    echo "== fuzz_$target, ${seconds} s"
    log="$build/fuzz-findings/$target.log"
    set +e
    # shellcheck disable=SC2086 # the seed folders are separate words
    "$build/fuzz/fuzz_$target" "${options[@]}" "$corpus" ${seeds[$target]} >"$log" 2>&1
    status=$?
    set -e
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' "$log" || true
    if [ "$status" -ne 0 ]; then
        tail -n 60 "$log" >&2
        echo "fuzz_$target found a problem; the input is in $build/fuzz-findings/" >&2
        exit 1
    fi
done
