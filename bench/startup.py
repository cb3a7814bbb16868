#!/usr/bin/env python3
"""Start-up of the program against two floors, in alternating runs.

Runs the probe (the program's start-up until its window's first paint), the plain probe (the
window's controls as Qt's own widgets, with the same texts, font and palette, at the same places)
and the bare probe (an empty window of the same size) one after the other, the order rotating
every round, and measures each process from its start to its exit: the wall time and the peak
memory (maximum resident set size, as the kernel reports it for that one child), and its CPU time
(user and system), which the load of other processes disturbs less. Prints the medians and the
ratios of the program to each floor; the goal is against the plain controls, on the wall time and
the peak memory (the empty window's ratios stand beside it for comparison). The platform is the
one in the environment (QT_QPA_PLATFORM, DISPLAY).

Where no session bus is known (DBUS_SESSION_BUS_ADDRESS unset), all three get the address the
program takes for itself in that case (the bus in the user's runtime directory): otherwise the
floors, plain Qt programs, would have D-Bus start a bus daemon through X11 autolaunch at every
start, which the program never does.

    startup.py [--runs N] [--warmup N] PROBE PLAIN BARE
"""

import argparse
import os
import statistics
import tempfile
import urllib.parse

from process_run import run_once

# The program against the plain controls: at most this many times their time and memory.
GOAL = 1.1


def keep_session_bus_from_autolaunching():
    """What the program's entry does (app/SessionBus.cpp), for every probe alike."""
    if os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        return
    runtime = os.environ.get("XDG_RUNTIME_DIR") or f"/run/user/{os.getuid()}"
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + urllib.parse.quote(
        runtime + "/bus", safe="/*")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=20, help="measured runs of each (20)")
    parser.add_argument("--warmup", type=int, default=3, help="unmeasured runs of each first (3)")
    parser.add_argument("probe", help="the program's start-up probe")
    parser.add_argument("plain", help="the plain controls' probe")
    parser.add_argument("bare", help="the bare window probe")
    args = parser.parse_args()
    keep_session_bus_from_autolaunching()

    programs = {"program": os.path.abspath(args.probe), "plain": os.path.abspath(args.plain),
                "bare": os.path.abspath(args.bare)}
    names = list(programs)
    times = {name: [] for name in programs}
    cpu_times = {name: [] for name in programs}
    memory = {name: [] for name in programs}
    with tempfile.TemporaryFile() as log:
        for _ in range(args.warmup):
            for program in programs.values():
                run_once([program], log)
        for round_ in range(args.runs):
            # Each takes each place in the order equally often: what runs just before a probe
            # (and warms the caches for it) changes from round to round.
            shift = round_ % len(names)
            for name in names[shift:] + names[:shift]:
                seconds, cpu, kib = run_once([programs[name]], log)
                times[name].append(seconds)
                cpu_times[name].append(cpu)
                memory[name].append(kib)

    platform = os.environ.get("QT_QPA_PLATFORM") or "default"
    if "DISPLAY" in os.environ and platform in ("xcb", "default"):
        platform += f" (DISPLAY {os.environ['DISPLAY']})"
    print(f"platform {platform}, {args.runs} alternating runs each, medians:")
    median = {what: {name: statistics.median(values[name]) for name in names}
              for what, values in (("time", times), ("cpu", cpu_times), ("memory", memory))}
    for name in names:
        t, m = times[name], memory[name]
        print(f"  {name:8} {median['time'][name] * 1e3:7.1f} ms "
              f"(min {min(t) * 1e3:.1f}, max {max(t) * 1e3:.1f}), "
              f"CPU {median['cpu'][name] * 1e3:5.1f} ms, "
              f"peak memory {median['memory'][name] / 1024:6.1f} MiB "
              f"(min {min(m) / 1024:.1f}, max {max(m) / 1024:.1f})")
    print("  the program against   plain controls   empty window")
    for what, label in (("time", "time"), ("cpu", "CPU time"), ("memory", "memory")):
        plain = median[what]["program"] / median[what]["plain"]
        bare = median[what]["program"] / median[what]["bare"]
        verdict = ""
        if what != "cpu":
            verdict = f"  goal against the plain controls: at most {GOAL}, " + (
                "met" if plain <= GOAL else "MISSED")
        print(f"  {label:9} ratio      {plain:5.2f}            {bare:5.2f}{verdict}")


if __name__ == "__main__":
    main()
