#!/usr/bin/env python3
"""Runs the decoder benchmarks and prints each case's speed as a ratio to the
memcpy of the same output size, from the best of several repetitions (the
machine is shared, so the fastest run is the least disturbed one).

Usage: bench/ratios.py BUILD/bench/noxa_bench [extra benchmark options]
"""
import json
import re
import subprocess
import sys


def main() -> int:
    # Only the decoders and their memcpy baselines: noxa_bench holds Open,
    # Save all and the editing model's cases too, which have no byte rate.
    command = [sys.argv[1], "--benchmark_format=json", "--benchmark_repetitions=5",
               "--benchmark_min_time=0.2", "--benchmark_filter=^BM_(Memcpy|Decode)", *sys.argv[2:]]
    report = json.loads(subprocess.run(command, check=True, capture_output=True, text=True).stdout)
    best = {}
    for run in report["benchmarks"]:
        if run.get("run_type") != "iteration" or "bytes_per_second" not in run:
            continue
        name = run["run_name"]
        best[name] = max(best.get(name, 0.0), run["bytes_per_second"])
    for name, speed in best.items():
        match = re.match(r"BM_(\w+?)_(\d+x\d+)_to(\d+)$", name)
        if not match:
            continue
        if match.group(1) == "Memcpy":
            print(f"{name:34s} {speed / 2**30:7.2f} GiB/s")
            continue
        baseline = best.get(f"BM_Memcpy_{match.group(2)}_to{match.group(3)}")
        ratio = speed / baseline if baseline else float("nan")
        print(f"{name:34s} {speed / 2**30:7.2f} GiB/s  {ratio:5.2f} x memcpy")
    return 0


if __name__ == "__main__":
    sys.exit(main())
