"""Reading Google Benchmark's JSON output, for the report scripts."""
import collections
import json
import re


def repetitions(paths):
    """Real times in microseconds of every repetition of every benchmark, by name."""
    times = collections.defaultdict(list)
    for path in paths:
        with open(path) as f:
            text = f.read()
        if not text.strip():
            continue  # a program whose filter matched no benchmark writes nothing
        results = json.loads(text)
        for entry in results["benchmarks"]:
            if entry.get("run_type", "iteration") != "iteration":
                continue
            scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[entry["time_unit"]]
            # Named as the benchmark and its size: "Load/10", whatever its options.
            name = re.sub(r"/(real_time|iterations:\d+)", "", entry["run_name"])
            times[name].append(entry["real_time"] * scale)
    return times
