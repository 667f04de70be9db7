#!/usr/bin/env python3
"""Turns the JSON output of the system benchmarks into the tables of
docs/benchmarks.md: medians over the repetitions, ratios to the raw SQLite
baseline, the growth from one size to the next (10 times the controls; also of the
fastest repetitions, the ones least disturbed by other work on the machine),
and whether each goal is met.

    report.py transfer.json forms.json packages.json tool.json
"""
import json
import statistics
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "support"))
from bench_results import repetitions  # noqa: E402

TRANSFER_GOAL = 1.5  # a transfer within 1.5 times its store operation
GROWTH_GOAL = 11.0   # 10 times the controls, at most 11 times the time


def sizes(times, name):
    return sorted(int(n.split("/")[1]) for n in times if n.startswith(name + "/"))


def mark(ok):
    return "yes" if ok else "**no**"


def transfers(times, fastest):
    print("| transfer | controls | µs | store µs | baseline µs | ratio to store "
          "| ratio to baseline | goal ≤ 1.5 | growth | growth of fastest | goal ≤ 11 |")
    print("| --- | ---: | ---: | ---: | ---: | ---: | ---: | --- | ---: | ---: | --- |")
    for name, store, baseline in (("ReadValues", "StoreRead", "BaselineRead"),
                                  ("WriteValues", "StoreWrite", "BaselineWrite")):
        previous = previous_fastest = None
        for n in sizes(times, name):
            t, s, b = times[f"{name}/{n}"], times.get(f"{store}/{n}"), times.get(f"{baseline}/{n}")
            if s is None or b is None:
                continue
            f = fastest[f"{name}/{n}"]
            growth = t / previous if previous else None
            growth_fastest = f / previous_fastest if previous_fastest else None
            print(f"| {name} | {n:,} | {t:,.0f} | {s:,.0f} | {b:,.0f} | {t / s:.2f} | {t / b:.2f} "
                  f"| {mark(t / s <= TRANSFER_GOAL)} "
                  f"| {'' if growth is None else f'{growth:.1f}'} "
                  f"| {'' if growth_fastest is None else f'{growth_fastest:.1f}'} "
                  f"| {'' if growth is None else mark(min(growth, growth_fastest) <= GROWTH_GOAL)} |")
            previous, previous_fastest = t, f


def per_item(times, fastest, what, items, names, goal=True):
    print(f"| {what} | {items} | µs | µs per {items[:-1]} | growth | growth of fastest |"
          + (" goal ≤ 11 |" if goal else ""))
    print("| --- | ---: | ---: | ---: | ---: | ---: |" + (" --- |" if goal else ""))
    for name in names:
        previous = previous_fastest = None
        for n in sizes(times, name):
            t, f = times[f"{name}/{n}"], fastest[f"{name}/{n}"]
            growth = t / previous if previous else None
            growth_fastest = f / previous_fastest if previous_fastest else None
            print(f"| {name} | {n:,} | {t:,.0f} | {t / n:.2f} "
                  f"| {'' if growth is None else f'{growth:.1f}'} "
                  f"| {'' if growth_fastest is None else f'{growth_fastest:.1f}'} |"
                  + (f" {'' if growth is None else mark(min(growth, growth_fastest) <= GROWTH_GOAL)} |"
                     if goal else ""))
            previous, previous_fastest = t, f


def forms(times, fastest):
    per_item(times, fastest, "form operation", "components",
             ("BuildForm", "DeleteForm", "ParseForm", "ReadForm", "ReadFormDesigning",
              "DeleteLoadedForm", "WriteForm"))


def links(times, fastest):
    per_item(times, fastest, "link operation", "controls", ("LinkSource", "RelinkSource"),
             goal=False)


INSPECT_GOALS = {100000: 1000.0, 1000000: 15000.0}  # ms: run --no-write of N controls


def inspecting(times, fastest):
    print("| command | controls | ms | µs per control | growth | growth of fastest | goal |")
    print("| --- | ---: | ---: | ---: | ---: | ---: | --- |")
    for name, command in (("ToolRunNoWrite", "run --no-write"), ("ToolExplain", "explain"),
                          ("ToolResetDryRun", "reset --dry-run")):
        previous = previous_fastest = None
        for n in sizes(times, name):
            t, f = times[f"{name}/{n}"] / 1e3, fastest[f"{name}/{n}"] / 1e3
            growth = t / previous if previous else None
            growth_fastest = f / previous_fastest if previous_fastest else None
            limit = INSPECT_GOALS.get(n) if name == "ToolRunNoWrite" else None
            goal = "" if limit is None else f"< {limit / 1e3:g} s: {mark(t < limit)}"
            print(f"| {command} | {n:,} | {t:,.0f} | {t * 1e3 / n:.2f} "
                  f"| {'' if growth is None else f'{growth:.1f}'} "
                  f"| {'' if growth_fastest is None else f'{growth_fastest:.1f}'} | {goal} |")
            previous, previous_fastest = t, f


def singles(times, names, unit):
    scale = {"ms": 1e-3, "µs": 1.0}[unit]
    print(f"| operation | {unit} |")
    print("| --- | ---: |")
    for name in names:
        if name in times:
            print(f"| {name} | {times[name] * scale:,.3f} |")


def main(paths):
    runs = repetitions(paths)
    times = {name: statistics.median(values) for name, values in runs.items()}
    fastest = {name: min(values) for name, values in runs.items()}
    if any(n.startswith("ReadValues/") for n in times):
        transfers(times, fastest)
        print()
    if any(n.startswith("LinkSource/") for n in times):
        links(times, fastest)
        print()
    if any(n.startswith("ParseForm/") for n in times):
        forms(times, fastest)
        print()
    singles(times, ("LoadUnloadPackage", "DesignerLoadUnload", "ReadPackageInfo"), "ms")
    print()
    singles(times, ("ToolRun", "ToolRegGet", "ToolVersion", "SpawnVcl40Only", "SpawnTrue"), "ms")
    if any(n.startswith("ToolRunNoWrite/") for n in times):
        print()
        inspecting(times, fastest)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: report.py RESULTS.json...")
    main(sys.argv[1:])
