#!/usr/bin/env python3
"""Prints the decoders' speed natively (default paths, then NOXA_PORTABLE=1)
and in WebAssembly under Node.js, each from the best of several repetitions,
with the WebAssembly speed as a ratio to the native portable one and to the
native default one. The three run in turn, round after round, so that a
change in the machine's load falls on all of them alike.

Usage: bench/wasm/compare.py NATIVE_NOXA_BENCH WASM_BENCH_JS [repetitions] [rounds]
"""
import json
import os
import subprocess
import sys

FILTER = "BM_(Memcpy|Decode)"


def native(bench: str, repetitions: int, portable: bool) -> dict:
    env = dict(os.environ)
    env.pop("NOXA_PORTABLE", None)
    if portable:
        env["NOXA_PORTABLE"] = "1"
    command = [bench, "--benchmark_format=json", f"--benchmark_repetitions={repetitions}",
               "--benchmark_min_time=0.2", f"--benchmark_filter={FILTER}"]
    report = json.loads(subprocess.run(command, check=True, capture_output=True, text=True, env=env).stdout)
    best = {}
    for run in report["benchmarks"]:
        if run.get("run_type") == "iteration":
            best[run["run_name"]] = max(best.get(run["run_name"], 0.0), run["bytes_per_second"])
    return best


def wasm(script: str, repetitions: int) -> dict:
    output = subprocess.run(["node", script, str(repetitions), "0.2"], check=True, capture_output=True,
                            text=True).stdout
    return {name: float(speed) for name, speed in (line.split() for line in output.splitlines())}


def best_of(runs: list) -> dict:
    best = {}
    for run in runs:
        for name, speed in run.items():
            best[name] = max(best.get(name, 0.0), speed)
    return best


def main() -> int:
    repetitions = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    defaults, portables, webs = [], [], []
    for _ in range(rounds):
        defaults.append(native(sys.argv[1], repetitions, portable=False))
        portables.append(native(sys.argv[1], repetitions, portable=True))
        webs.append(wasm(sys.argv[2], repetitions))
    default, portable, web = best_of(defaults), best_of(portables), best_of(webs)
    print(f"{'case (GiB/s)':32s} {'native':>8s} {'portable':>8s} {'wasm':>8s} {'wasm/portable':>14s} {'wasm/native':>12s}")
    for name, speed in web.items():
        gib = lambda value: f"{value / 2**30:8.2f}"
        ratio = lambda base: speed / base[name] if base.get(name) else float("nan")
        print(f"{name:32s} {gib(default.get(name, 0))} {gib(portable.get(name, 0))} {gib(speed)} "
              f"{ratio(portable):14.2f} {ratio(default):12.2f}")
    print(f"best of {repetitions} repetitions of 0.2 s in each of {rounds} rounds; "
          f"load average {os.getloadavg()[0]:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
