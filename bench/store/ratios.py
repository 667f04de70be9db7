#!/usr/bin/env python3
"""Turns store_bench's JSON output into a table of store/baseline ratios.

    store_bench --benchmark_repetitions=7 --benchmark_out=store.json \
        --benchmark_out_format=json
    python3 bench/store/ratios.py store.json [more.json ...]

For each operation and hive size it prints the median real time of the store
and of the baseline over the repetitions (of all the files given, pooled), the
ratio of the medians, and the ratio of the fastest repetitions (the ones least
disturbed by other work on the machine), as a Markdown table.
"""
import collections
import json
import statistics
import sys


def repetitions(results):
    times = collections.defaultdict(list)
    for entry in results["benchmarks"]:
        if entry.get("run_type", "iteration") == "iteration":
            times[entry["run_name"]].append(entry["real_time"] / 1000.0)
    return times


def main(paths):
    times = collections.defaultdict(list)
    for path in paths:
        with open(path) as f:
            text = f.read()
        if not text.strip():
            continue  # a filter that matched no benchmark writes nothing
        for name, values in repetitions(json.loads(text)).items():
            times[name].extend(values)
    print("| operation | values | store (µs) | baseline (µs) | ratio of medians "
          "| ratio of fastest |")
    print("| --- | ---: | ---: | ---: | ---: | ---: |")
    for operation in ("Read", "Write", "Delete"):
        names = [n for n in times if n.startswith("Store" + operation + "/")]
        for name in sorted(names, key=lambda n: int(n.split("/")[1])):
            baseline = name.replace("Store", "Baseline", 1)
            if baseline not in times:
                continue
            store, base = times[name], times[baseline]
            store_median, base_median = statistics.median(store), statistics.median(base)
            print(f"| {operation.lower()} | {int(name.split('/')[1]):,} | {store_median:.1f} "
                  f"| {base_median:.1f} | {store_median / base_median:.2f} "
                  f"| {min(store) / min(base):.2f} |")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: ratios.py RESULTS.json [MORE.json ...]")
    main(sys.argv[1:])
