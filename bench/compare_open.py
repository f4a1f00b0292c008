#!/usr/bin/env python3
"""Opens a playlist alternately with a baseline program and with bench/open_file, and prints medians.

    compare_open.py BASELINE OPEN_FILE PLAYLIST [--runs N]

BASELINE is m3u_baseline built from ../shared/bench; it runs in its "parse" mode (c). Each program is run
N times, interleaved, so that both see the same machine; time is read_ms + parse_ms as each prints it,
peak memory is the maximum resident set reported by the kernel for the process.
"""
import argparse
import os
import re
import statistics
import subprocess


def measure(cmd):
    pid = os.fork()
    if pid == 0:
        fd = os.open("/tmp/compare_open.out", os.O_WRONLY | os.O_CREAT | os.O_TRUNC)
        os.dup2(fd, 1)
        os.execv(cmd[0], cmd)
    _, status, usage = os.wait4(pid, 0)
    if status != 0:
        raise SystemExit(f"{cmd} failed with status {status}")
    with open("/tmp/compare_open.out") as f:
        out = f.read()
    fields = dict(re.findall(r"(\w+)=([^\s]+)", out))
    ms = float(fields["read_ms"]) + float(fields["parse_ms"])
    return ms, usage.ru_maxrss / 1024.0, int(fields["entries"])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("baseline")
    ap.add_argument("open_file")
    ap.add_argument("playlist")
    ap.add_argument("--runs", type=int, default=7)
    args = ap.parse_args()
    base_t, base_m, ours_t, ours_m = [], [], [], []
    for _ in range(args.runs):
        t, m, n_base = measure([args.baseline, "parse", args.playlist])
        base_t.append(t)
        base_m.append(m)
        t, m, n_ours = measure([args.open_file, args.playlist])
        ours_t.append(t)
        ours_m.append(m)
    bt, bm = statistics.median(base_t), statistics.median(base_m)
    ot, om = statistics.median(ours_t), statistics.median(ours_m)
    print(f"entries: baseline {n_base}, kanaleya {n_ours}; runs: {args.runs}")
    print(f"time ms   baseline(c) {bt:8.1f}   kanaleya {ot:8.1f}   ratio {ot / bt:.2f}")
    print(f"peak MiB  baseline(c) {bm:8.1f}   kanaleya {om:8.1f}   ratio {om / bm:.2f}")


if __name__ == "__main__":
    main()
