#!/usr/bin/env python3
"""Opens a playlist alternately without the other content, counting it, and keeping it; prints medians.

    compare_other.py OPEN_FILE PLAYLIST [--runs N] [--before OPEN_FILE_BEFORE]

Runs "OPEN_FILE PLAYLIST", "OPEN_FILE --count-other PLAYLIST" (the window's reading with its switch off)
and "OPEN_FILE --keep-other PLAYLIST" N times each, interleaved, so that all see the same machine; with
--before, also a build of open_file from before the other content could be kept. Time is the opening as
open_file reports it, CPU the user and system time of the whole process, peak memory as compare_open.py
measures it; each is compared with the first mode's.
"""
import argparse
import resource
import statistics

from compare_open import measure


def children_cpu_ms():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (usage.ru_utime + usage.ru_stime) * 1000.0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("open_file")
    ap.add_argument("playlist")
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--before", help="open_file built from before the other content could be kept")
    args = ap.parse_args()
    modes = {"off": [args.open_file], "counted": [args.open_file, "--count-other"],
             "kept": [args.open_file, "--keep-other"]}
    if args.before:
        modes["before"] = [args.before]
    figures = {mode: {"time": [], "cpu": [], "peak": []} for mode in modes}
    for _ in range(args.runs):
        for mode, command in modes.items():
            cpu_before = children_cpu_ms()
            t, m, entries = measure(command + [args.playlist])
            figures[mode]["time"].append(t)
            figures[mode]["cpu"].append(children_cpu_ms() - cpu_before)
            figures[mode]["peak"].append(m)
    print(f"entries: {entries}; runs: {args.runs}")
    medians = {mode: {k: statistics.median(v) for k, v in f.items()} for mode, f in figures.items()}
    off = medians["off"]
    for mode, m in medians.items():
        print(f"{mode:8} time {m['time']:8.1f} ms ({m['time'] / off['time']:.3f})"
              f"   cpu {m['cpu']:8.1f} ms ({m['cpu'] / off['cpu']:.3f})"
              f"   peak {m['peak']:8.1f} MiB ({m['peak'] / off['peak']:.3f})")


if __name__ == "__main__":
    main()
