#!/usr/bin/env python3
"""fmc-log opening a large kiln log until its chart is painted, against fmc-convert on the same log.

Runs, one after the other with the order rotating every round: the probe with the log (fmc-log's
start-up, the log read and shown, until the chart has been painted with it), fmc-convert
converting the log to /dev/null, and the probe without a log (the empty window until its chart
has been painted). Each process is measured from its start to its exit: the wall time, the CPU
time (user and system, of all its threads) and the peak memory (maximum resident set size). The
peak is read from /usr/bin/time, which runs each of them: a process started from this script
itself would inherit the script's own size as its starting peak. Prints the medians and:

  - the open's wall time against fmc-convert's (goal: at most 2),
  - the open's peak memory beyond the empty window's, against the log's size (goal: at most 3),
  - the steps inside the probe (its own clock from main): the window shown, the log shown, the
    chart painted,
  - what memory written for the first time costs on this machine (pages the kernel has to find
    and clear), and what the open's memory beyond the empty window's comes to at that rate: on a
    virtual machine it can be the larger share of the open.

The platform is the one in the environment (QT_QPA_PLATFORM).

    log_open.py [--runs N] [--warmup N] PROBE FMC_CONVERT LOG ROWS
"""

import argparse
import mmap
import os
import statistics
import sys
import tempfile
import time

from process_run import run_with_code

TIME_GOAL = 2.0
MEMORY_GOAL = 3.0
TIME = "/usr/bin/time"
# fmc-convert ends with 2 when some rows did not convert.
CONVERTED = (0, 2)


def measured(argv, errors, report):
    """One run of `argv`, under /usr/bin/time when there is one. Returns the run (its peak from
    /usr/bin/time's report), its exit code and its standard error."""
    if report is not None:
        argv = [TIME, "-f", "%M", "-o", report.name] + argv
    run, code = run_with_code(argv, errors)
    errors.seek(0)
    text = errors.read().decode(errors="replace")
    if report is not None:
        report.seek(0)
        lines = report.read().split()
        # /usr/bin/time reports the peak last, after a line of its own when the program failed.
        if lines and lines[-1].isdigit():
            run = run._replace(peak_kib=int(lines[-1]))
    return run, code, text


def first_touch_ms_per_mib(mib=64, tries=3):
    """Milliseconds per MiB of fresh memory written for the first time, one byte a page (the
    median of a few tries)."""
    per_mib = []
    for _ in range(tries):
        area = mmap.mmap(-1, mib << 20)
        start = time.perf_counter()
        for offset in range(0, mib << 20, mmap.PAGESIZE):
            area[offset] = 1
        per_mib.append((time.perf_counter() - start) * 1e3 / mib)
        area.close()
    return statistics.median(per_mib)


def probe_steps(text):
    """The key=value pairs of the probe's last line of standard error."""
    lines = [line for line in text.splitlines() if "painted_ms=" in line]
    if not lines:
        return {}
    return dict(pair.split("=", 1) for pair in lines[-1].split())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=10, help="measured runs of each (10)")
    parser.add_argument("--warmup", type=int, default=1, help="unmeasured runs of each first (1)")
    parser.add_argument("probe", help="bench_log_open")
    parser.add_argument("convert", help="fmc-convert")
    parser.add_argument("log")
    parser.add_argument("rows", type=int)
    args = parser.parse_args()

    log_file = os.path.abspath(args.log)
    probe = os.path.abspath(args.probe)
    commands = {
        "fmc-log, open": [probe, log_file],
        "fmc-convert": [os.path.abspath(args.convert), "--quiet", log_file],
        "fmc-log, empty": [probe],
    }
    ok_codes = {"fmc-log, open": (0,), "fmc-convert": CONVERTED, "fmc-log, empty": (0,)}
    names = list(commands)
    results = {name: [] for name in names}
    steps = {name: [] for name in names}
    if not os.path.exists(TIME):
        print(f"{TIME} is missing: the peaks include this script's own size")

    with tempfile.TemporaryFile() as errors, \
            tempfile.NamedTemporaryFile(mode="w+") as report_file:
        report = report_file if os.path.exists(TIME) else None
        for round_ in range(-args.warmup, args.runs):
            shift = round_ % len(names)
            for name in names[shift:] + names[:shift]:
                run, code, text = measured(commands[name], errors, report)
                if code not in ok_codes[name]:
                    sys.stderr.write(text)
                    sys.exit(f"log_open.py: {commands[name]} ended with {code}")
                if name.startswith("fmc-log"):
                    found = probe_steps(text)
                    expected = args.rows if name == "fmc-log, open" else 0
                    if int(found.get("rows", -1)) != expected:
                        sys.stderr.write(text)
                        sys.exit(f"log_open.py: the chart of {name} has {found.get('rows')} rows "
                                 f"instead of {expected}")
                    if round_ >= 0:
                        steps[name].append(found)
                if round_ >= 0:
                    results[name].append(run)

    size = os.path.getsize(log_file)
    platform = os.environ.get("QT_QPA_PLATFORM") or "default"
    print(f"platform {platform}; log: {args.rows} rows, {size / 1e6:.1f} MB; "
          f"medians of {args.runs} alternating runs")
    print(f"{'':16} {'wall s':>8} {'CPU s':>8} {'peak MiB':>9}")
    wall = {name: statistics.median(r.seconds for r in results[name]) for name in names}
    cpu = {name: statistics.median(r.cpu for r in results[name]) for name in names}
    peak = {name: statistics.median(r.peak_kib for r in results[name]) * 1024 for name in names}
    for name in names:
        times = [r.seconds for r in results[name]]
        print(f"{name:16} {wall[name]:8.3f} {cpu[name]:8.3f} {peak[name] / 2**20:9.1f}   "
              f"(wall min {min(times):.3f}, max {max(times):.3f})")

    opened = steps["fmc-log, open"]
    print("inside the probe, from main (medians): window shown %.1f ms, log shown %.1f ms, "
          "chart painted %.1f ms" % tuple(
              statistics.median(float(s[key]) for s in opened)
              for key in ("shown_ms", "loaded_ms", "painted_ms")))

    touch = first_touch_ms_per_mib()
    beyond = peak["fmc-log, open"] - peak["fmc-log, empty"]
    print(f"memory written for the first time: {touch:.2f} ms per MiB; the open's "
          f"{beyond / 2**20:.0f} MiB beyond the empty window's come to "
          f"{touch * beyond / 2**20 / 1e3:.2f} s at that rate")

    time_ratio = wall["fmc-log, open"] / wall["fmc-convert"]
    cpu_ratio = cpu["fmc-log, open"] / cpu["fmc-convert"]
    print(f"open until painted against fmc-convert: {time_ratio:.2f} wall, {cpu_ratio:.2f} CPU "
          f"(goal: at most {TIME_GOAL:.0f}, wall) {'met' if time_ratio <= TIME_GOAL else 'MISSED'}")
    memory_ratio = beyond / size
    print(f"open's peak memory beyond the empty window's: {beyond / 2**20:.1f} MiB, "
          f"{memory_ratio:.2f} times the log's size (goal: at most {MEMORY_GOAL:.0f}) "
          f"{'met' if memory_ratio <= MEMORY_GOAL else 'MISSED'}")


if __name__ == "__main__":
    main()
