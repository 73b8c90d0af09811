#!/usr/bin/env python3
"""Runs the headline figures of two builds interleaved and prints a table.

Called by bench/compare.sh with the two build folders; see there. Each round
runs every figure once on each side, the side that goes first alternating
from round to round, so that a change of the machine's load falls on both.
A figure is the median over the rounds of each round's median (Google
Benchmark's median of its repetitions, or the median of a round's whole
processes). Times of Google Benchmark are the thread's processor time,
except the map's, which runs on every core and is timed by the wall.
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import tempfile
import time

# (figure, executable under the build folder, benchmark name, time field)
BENCHMARKS = [
    ("Calculation and report (engine_bench), µs", "bench/engine_bench",
     "WholeCalculationAndReport", "cpu_time"),
    ("Calculation and report as lines (batch_bench), µs", "bench/batch_bench",
     "BM_CalculateWithReport", "cpu_time"),
    ("Batch with report and JSON, 1,000 pairs, ms", "bench/batch_bench",
     "BM_BatchJsonLines/1000", "cpu_time"),
    ("Map of shift coefficients 60 × 60, ms (wall)", "bench/shift_map_bench",
     "ShiftMapOfStartPair/60/real_time", "real_time"),
    ("Map of shift coefficients 300 × 300, ms (wall)", "bench/shift_map_bench",
     "ShiftMapOfStartPair/300/real_time", "real_time"),
    ("One STEP solid, the pinion, ms", "bench/solid_sheet_bench", "BM_PinionStep", "cpu_time"),
]

WINDOW_RUNS = 10  # whole processes per side and round
CLI_RUNS = 10
BATCH_PAIRS = 1000


def gbench(exe, names, repetitions):
    """The median of each named benchmark in one run of exe, or None."""
    if not os.access(exe, os.X_OK):
        return {}
    pattern = "^(" + "|".join(re.escape(n.split("/")[0]) for n in names) + ")(/|$)"
    out = subprocess.run(
        [exe, f"--benchmark_filter={pattern}", f"--benchmark_repetitions={repetitions}",
         "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
        capture_output=True, text=True, check=False,
        env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).stdout
    found = {}
    try:
        results = json.loads(out)["benchmarks"]
    except (ValueError, KeyError):
        return found  # none of the names is in this build
    for b in results:
        # One repetition has no aggregates: its one run is its median.
        if b.get("aggregate_name") == "median" or b.get("run_type") == "iteration":
            found[b["run_name"]] = b
    return found


SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def in_unit(result, field, figure):
    """A benchmark's time in the unit its figure names (ms or µs)."""
    unit = 1e-6 if "µs" in figure else 1e-3
    return result[field] * SECONDS[result["time_unit"]] / unit


def process(argv, stdin=None, env=None):
    """Processor time (user + system, s), wall time (s), peak memory (KiB)."""
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdin=subprocess.PIPE if stdin is not None else None,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             env=dict(os.environ, **(env or {})))
    if stdin is not None:
        child.stdin.write(stdin)
        child.stdin.close()
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode not in (0, 1):
        raise RuntimeError(f"{argv[0]} ended with {child.returncode}")
    return usage.ru_utime + usage.ru_stime, wall, usage.ru_maxrss


def instructions(argv, stdin):
    """Instructions callgrind counts for a whole process (one run: the count
    does not change with the machine's load)."""
    with tempfile.TemporaryDirectory() as folder:
        run = subprocess.run(
            ["valgrind", "--tool=callgrind", f"--callgrind-out-file={folder}/out"] + argv,
            input=stdin, capture_output=True, check=False)
        match = re.search(rb"Collected : (\d+)", run.stderr)
        return int(match.group(1)) if match else None


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--base", required=True)
    p.add_argument("--new", required=True)
    p.add_argument("--floor", required=True)
    p.add_argument("--base-name", required=True)
    p.add_argument("--file", required=True)
    p.add_argument("--rounds", type=int, default=5)
    p.add_argument("--repetitions", type=int, default=5)
    a = p.parse_args()
    sides = {"base": a.base, "new": a.new}

    # The start pair with its measuring diameters, as a file and as a batch.
    with open(a.file, encoding="utf-8") as f:
        pair = json.load(f)
    line = json.dumps(pair, ensure_ascii=False, separators=(",", ":")) + "\n"
    batch = (line * BATCH_PAIRS).encode()
    pair_file = tempfile.NamedTemporaryFile("w", suffix=".json", delete=False, encoding="utf-8")
    pair_file.write(line)
    pair_file.close()

    samples = {}  # (figure, side) -> per-round values

    def add(figure, side, value):
        samples.setdefault((figure, side), []).append(value)

    by_exe = {}
    for figure, exe, name, field in BENCHMARKS:
        by_exe.setdefault(exe, []).append((figure, name, field))

    for r in range(a.rounds):
        order = ["base", "new"] if r % 2 == 0 else ["new", "base"]
        print(f"   round {r + 1} of {a.rounds}", flush=True)
        for exe, figures in by_exe.items():
            for side in order:
                found = gbench(os.path.join(sides[side], exe), [n for _, n, _ in figures],
                               a.repetitions)
                for figure, name, field in figures:
                    add(figure, side, in_unit(found[name], field, figure) if name in found else None)
        # Whole processes: the window, its floor, the command line.
        window = {}
        for side in order:
            exe = os.path.join(sides[side], "bench/window_bench")
            runs = []
            if os.access(exe, os.X_OK):
                for _ in range(WINDOW_RUNS):
                    runs.append(process([exe, "--first-frame", "wizard"],
                                        env={"QT_QPA_PLATFORM": "offscreen"}))
                    runs.append(("floor",) + process([a.floor], env={"QT_QPA_PLATFORM": "offscreen"}))
            window[side] = runs
        for side in order:
            own = [x for x in window[side] if x[0] != "floor"]
            floor = [x[1:] for x in window[side] if x[0] == "floor"]
            add("Window, start to first frame, processor ms", side,
                median([x[0] * 1e3 for x in own]) if own else None)
            add("Window, peak memory, MiB", side, median([x[2] / 1024 for x in own]) if own else None)
            add("One-label window on its own, processor ms", side,
                median([x[0] * 1e3 for x in floor]) if floor else None)
            add("One-label window on its own, peak memory, MiB", side,
                median([x[2] / 1024 for x in floor]) if floor else None)
        for side in order:
            cli = os.path.join(sides[side], "app/cli/korvel-cli")
            helps, reports = [], []
            for _ in range(CLI_RUNS):
                helps.append(process([cli, "--help"])[0] * 1e3)
                reports.append(process([cli, pair_file.name])[0] * 1e3)
            add("korvel-cli --help, whole process, processor ms", side, median(helps))
            add("korvel-cli FILE, plain report, processor ms", side, median(reports))

    # Instructions are the same on a loaded machine: one run each suffices.
    if subprocess.run(["which", "valgrind"], capture_output=True).returncode == 0:
        for side in ["base", "new"]:
            cli = os.path.join(sides[side], "app/cli/korvel-cli")
            whole = instructions([cli, "--json", "-"], batch)
            start = instructions([cli, "--json", "-"], b"")
            add("Batch, instructions per pair (callgrind), k", side,
                (whole - start) / BATCH_PAIRS / 1e3 if whole and start else None)
    os.unlink(pair_file.name)

    # The table: figures in the order they were first taken.
    figures = []
    for figure, _ in samples:
        if figure not in figures:
            figures.append(figure)

    def show(v):
        if v is None:
            return "—"
        return f"{v:.4g}" if v < 1000 else f"{v:,.0f}"

    print(f"\n| Figure | Base ({a.base_name}) | New | New / base |")
    print("|---|---|---|---|")
    for figure in figures:
        b = median(samples.get((figure, "base"), []))
        n = median(samples.get((figure, "new"), []))
        ratio = n / b if b and n else None
        mark = " (above 1.05)" if ratio and ratio > 1.05 else ""
        print(f"| {figure} | {show(b)} | {show(n)} | "
              f"{'—' if ratio is None else f'{ratio:.3f}'}{mark} |")
    for side in ["base", "new"]:
        w = median(samples.get(("Window, start to first frame, processor ms", side), []))
        f = median(samples.get(("One-label window on its own, processor ms", side), []))
        wm = median(samples.get(("Window, peak memory, MiB", side), []))
        fm = median(samples.get(("One-label window on its own, peak memory, MiB", side), []))
        if w and f and wm and fm:
            print(f"\n{side}: the window against the one-label window: "
                  f"{w / f:.2f} × in processor time, {wm / fm:.2f} × in peak memory", end="")
    print()


if __name__ == "__main__":
    main()
