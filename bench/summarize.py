#!/usr/bin/env python3
"""Min / median / max of each benchmark's repetitions in Google Benchmark JSON output
(run with --benchmark_repetitions=N --benchmark_format=json)."""
import json
import statistics
import sys

for path in sys.argv[1:]:
    with open(path) as f:
        data = json.load(f)
    runs = {}
    unit = {}
    for b in data["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        name = b["run_name"]
        runs.setdefault(name, []).append(b["real_time"])
        unit[name] = b["time_unit"]
    for name, times in runs.items():
        print(f"{name:60s} {min(times):9.3f} {statistics.median(times):9.3f} {max(times):9.3f} {unit[name]}")
