#!/usr/bin/env python3
"""Opens a playlist alternately without the other content, counting it, and keeping it; prints medians.

    compare_other.py OPEN_FILE PLAYLIST [--runs N]

Runs "OPEN_FILE PLAYLIST", "OPEN_FILE --count-other PLAYLIST" (the window's reading with its switch off)
and "OPEN_FILE --keep-other PLAYLIST" N times each, interleaved, so that all see the same machine; time and
peak memory are measured as compare_open.py measures them, and compared with the first.
"""
import argparse
import statistics

from compare_open import measure


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("open_file")
    ap.add_argument("playlist")
    ap.add_argument("--runs", type=int, default=7)
    args = ap.parse_args()
    modes = {"off": [], "counted": ["--count-other"], "kept": ["--keep-other"]}
    times = {mode: [] for mode in modes}
    memory = {mode: [] for mode in modes}
    for _ in range(args.runs):
        for mode, flags in modes.items():
            t, m, entries = measure([args.open_file] + flags + [args.playlist])
            times[mode].append(t)
            memory[mode].append(m)
    print(f"entries: {entries}; runs: {args.runs}")
    off_t, off_m = statistics.median(times["off"]), statistics.median(memory["off"])
    for mode in modes:
        t, m = statistics.median(times[mode]), statistics.median(memory[mode])
        print(f"{mode:8} time {t:8.1f} ms ({t / off_t:.3f})   peak {m:8.1f} MiB ({m / off_m:.3f})")


if __name__ == "__main__":
    main()
