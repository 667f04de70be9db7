#!/usr/bin/env python3
"""Turns peer_bench's JSON output into the table of docs/benchmarks.md: for
each work and size the median real time of this library and of QSettings
over the repetitions, their ratio (below 1 is faster than QSettings), the
ratio of the fastest repetitions, whether the goal is met, and for Save and
Load the floor: the median time of plain SQLite doing the same work
(PlainSave, PlainLoad) and its ratio to QSettings.

    peer_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \\
        --benchmark_out=peer.json --benchmark_out_format=json
    python3 bench/peer/report.py peer.json
"""
import statistics
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "support"))
from bench_results import repetitions  # noqa: E402

WORKS = ("Save", "Load", "ChangeOne", "MixedSave", "MixedLoad")


def goal(work, n):
    """The highest ratio to QSettings that meets the goal, or None."""
    if work == "ChangeOne":
        return 0.2 if n == 10000 else None
    return 1.0 if n == 10 else 0.5


def ratio_text(r):
    """Two decimals, or three significant digits below 0.1."""
    return f"{r:.2f}" if r >= 0.1 else f"{r:.3g}"


def main(paths):
    runs = repetitions(paths)
    print("| work | N | ours µs | QSettings µs | ratio | ratio of fastest | goal "
          "| plain SQLite µs | plain / QSettings |")
    print("| --- | ---: | ---: | ---: | ---: | ---: | --- | ---: | ---: |")
    for work in WORKS:
        sizes = sorted(int(name.split("/")[1]) for name in runs if name.startswith(f"Ours{work}/"))
        for n in sizes:
            ours, qt = runs.get(f"Ours{work}/{n}"), runs.get(f"Qt{work}/{n}")
            if not ours or not qt:
                continue
            ratio = statistics.median(ours) / statistics.median(qt)
            fastest = min(ours) / min(qt)
            limit = goal(work, n)
            verdict = "" if limit is None else (
                f"≤ {limit}: " + ("yes" if ratio <= limit else "**no**"))
            plain = runs.get(f"Plain{work}/{n}")
            floor = (f"{statistics.median(plain):,.0f} "
                     f"| {ratio_text(statistics.median(plain) / statistics.median(qt))}"
                     if plain else " | ")
            print(f"| {work} | {n:,} | {statistics.median(ours):,.0f} "
                  f"| {statistics.median(qt):,.0f} | {ratio_text(ratio)} | {ratio_text(fastest)} "
                  f"| {verdict} | {floor} |")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: report.py RESULTS.json...")
    main(sys.argv[1:])
