#!/usr/bin/env python3
"""Turns the JSON output of peer_bench and peer_kconfig_bench into the table
of docs/benchmarks.md: for each work and size the median real time over the
repetitions of this library and of each peer (QSettings, GKeyFile, KConfig),
ours over each (below 1: ours is faster), ours over plain SQLite doing the
same work (PlainSave for saves, PlainKeptLoad for loads), and the goals of
each row, met or not.

    peer_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \\
        --benchmark_out=peer.json --benchmark_out_format=json
    peer_kconfig_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \\
        --benchmark_out=kconfig.json --benchmark_out_format=json
    python3 bench/peer/report.py peer.json kconfig.json
"""
import statistics
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "support"))
from bench_results import repetitions  # noqa: E402

WORKS = ("Save", "Load", "ChangeOne", "SaveUnchanged", "SaveOneChanged", "MixedSave",
         "MixedLoad")
PEERS = (("Qt", "QSettings"), ("GKeyFile", "GKeyFile"), ("KConfig", "KConfig"))
FLOOR = {"Save": "PlainSave", "MixedSave": "PlainSave", "Load": "PlainKeptLoad",
         "MixedLoad": "PlainKeptLoad"}


def goals(work, n):
    """The goals of a row: (what ours is divided by, the highest ratio)."""
    if work in ("Load", "MixedLoad"):
        return ([("plain", 1.2)] if n <= 100 else []) + \
               ([("GKeyFile", 1.0)] if n >= 1000 else []) + [("QSettings", 1.0), ("KConfig", 1.0)]
    if work in ("Save", "MixedSave"):
        return [("GKeyFile", 1.0 if n <= 100 else 2.5), ("QSettings", 0.6), ("KConfig", 0.6)]
    if work == "SaveUnchanged":
        return [("GKeyFile", 0.5)]
    if work == "SaveOneChanged" and n == 1000:
        return [("GKeyFile", 0.5)]
    if work == "ChangeOne" and n == 10000:
        return [("QSettings", 0.2)]
    return []


def ratio_text(r):
    """Two decimals, or three significant digits below 0.1."""
    return f"{r:.2f}" if r >= 0.1 else f"{r:.3g}"


def main(paths):
    runs = repetitions(paths)
    median = {name: statistics.median(times) for name, times in runs.items()}
    header = ["work", "N", "ours µs"]
    for _, peer in PEERS:
        header += [f"{peer} µs", f"ours / {peer}"]
    header += ["plain µs", "ours / plain", "goals"]
    print("| " + " | ".join(header) + " |")
    print("| --- | " + " | ".join("---:" for _ in header[1:-1]) + " | --- |")
    for work in WORKS:
        sizes = sorted(int(name.split("/")[1]) for name in median if name.startswith(f"Ours{work}/"))
        for n in sizes:
            ours = median[f"Ours{work}/{n}"]
            ratios = {}
            cells = [work, f"{n:,}", f"{ours:,.0f}"]
            for prefix, peer in PEERS:
                other = median.get(f"{prefix}{work}/{n}")
                if other is None:
                    cells += ["", ""]
                    continue
                ratios[peer] = ours / other
                cells += [f"{other:,.0f}", ratio_text(ratios[peer])]
            plain = median.get(f"{FLOOR.get(work, '-')}/{n}")
            if plain is not None:
                ratios["plain"] = ours / plain
                cells += [f"{plain:,.0f}", ratio_text(ratios["plain"])]
            else:
                cells += ["", ""]
            verdicts = []
            for against, limit in goals(work, n):
                if against in ratios:
                    met = "yes" if ratios[against] <= limit else "**no**"
                    verdicts.append(f"{against} ≤ {limit}: {met}")
            cells.append("; ".join(verdicts))
            print("| " + " | ".join(cells) + " |")
    fresh = median.get("PlainLoad/10")
    if fresh is not None:
        print(f"\nPlainLoad/10 (a new SQLite connection, as a program's first load): "
              f"{fresh:,.0f} µs")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: report.py RESULTS.json...")
    main(sys.argv[1:])
