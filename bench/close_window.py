#!/usr/bin/env python3
"""Closes the main window on a large list as a person does, and times it until the process is gone.

    close_window.py KANALEYA BASELINE PLAYLIST [--runs N]

Needs an X server with a window manager on $DISPLAY (Xvfb and openbox) and xdotool. Each round starts
KANALEYA with the playlist, accepts the import options dialog with Enter, closes the question about
repeated addresses (the rows stay, as with "Нет"), waits until the list is open
(the process has stopped using the processor for a second), then presses Alt+F4 over the main window: the
figure is the time from the key to the end of the process, which saves the window's state file on the way.
Its CPU time is the processor time the process used after the key. BASELINE (c) (m3u_baseline from
../shared/bench, "parse") opens the same playlist in a process of its own in each round, for comparison.
"""
import argparse
import os
import re
import statistics
import subprocess
import time


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout.split()


def wait_for_window(name, timeout=60):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        found = xdotool("search", "--onlyvisible", "--name", name)
        if found:
            return found[-1]
        time.sleep(0.05)
    raise SystemExit(f"no window named {name}")


def wait_until_idle(pid, quiet=1.0, timeout=300):
    end = time.monotonic() + timeout
    last = cpu_seconds(pid)
    since = time.monotonic()
    while time.monotonic() < end:
        time.sleep(0.1)
        now = cpu_seconds(pid)
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return
    raise SystemExit("the program did not settle")


def baseline_ms(baseline, playlist):
    out = subprocess.run([baseline, "parse", playlist], capture_output=True, text=True, check=True).stdout
    fields = dict(re.findall(r"(\w+)=([^\s]+)", out))
    return float(fields["read_ms"]) + float(fields["parse_ms"])


def close_once(kanaleya, playlist):
    process = subprocess.Popen([kanaleya, playlist], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    dialog = wait_for_window("^Настройки импорта$")
    xdotool("windowactivate", "--sync", dialog)
    xdotool("key", "--clearmodifiers", "Return")
    # The duplicate check asks; closing the question keeps the rows, as "Нет" does.
    question = wait_for_window("^Каналея$")
    xdotool("windowactivate", "--sync", question)
    xdotool("key", "--clearmodifiers", "Escape")
    window = wait_for_window("^Каналея, ")
    wait_until_idle(process.pid)
    xdotool("windowactivate", "--sync", window)
    cpu = cpu_seconds(process.pid)
    start = time.monotonic()
    xdotool("key", "--clearmodifiers", "alt+F4")
    # The process is reaped only here, so its last CPU figure is read while it is a zombie.
    while time.monotonic() - start < 60:
        try:
            with open(f"/proc/{process.pid}/stat") as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
        except FileNotFoundError:
            state = "Z"
        if state == "Z":
            break
        time.sleep(0.002)
    elapsed = time.monotonic() - start
    used = cpu_seconds(process.pid) - cpu
    process.wait()
    return elapsed * 1000, used * 1000


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("kanaleya")
    ap.add_argument("baseline")
    ap.add_argument("playlist")
    ap.add_argument("--runs", type=int, default=5)
    args = ap.parse_args()
    closes, cpus, bases = [], [], []
    for _ in range(args.runs):
        bases.append(baseline_ms(args.baseline, args.playlist))
        ms, cpu = close_once(args.kanaleya, args.playlist)
        closes.append(ms)
        cpus.append(cpu)
    base = statistics.median(bases)
    close = statistics.median(closes)
    print(f"runs: {args.runs}; baseline (c) open {base:.1f} ms")
    print(f"close the window, to the end of the process: {close:.1f} ms elapsed, "
          f"{statistics.median(cpus):.1f} ms CPU, {close / base:.3f} of (c)")


if __name__ == "__main__":
    main()
