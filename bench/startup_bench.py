#!/usr/bin/env python3
"""Start-up time of the program against a Qt program that shows one empty window.

Both run offscreen until their first window is shown and then quit. Prints the median
wall time of each over several runs and the ratio of the medians (target: 1.5 or less).

Usage: bench/startup_bench.py [build folder] [runs]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def time_runs(command, env, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        result = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
        if result.returncode != 0:
            sys.exit(f"{command[0]} ended with {result.returncode}")
    return times


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    program = os.path.join(build, "tolvane")
    empty = os.path.join(build, "bench", "empty_window_bench")
    with tempfile.TemporaryDirectory() as scratch:
        env = dict(os.environ)
        env.update({
            "QT_QPA_PLATFORM": "offscreen",
            "TOLVANE_QUIT_AFTER_SHOW": "1",
            # Its own settings and instance socket: never the user's.
            "XDG_CONFIG_HOME": os.path.join(scratch, "config"),
            "TOLVANE_INSTANCE_SOCKET": os.path.join(scratch, "instance"),
        })
        # One warm-up run each, so that both find the libraries in the page cache.
        time_runs([empty], env, 1)
        time_runs([program], env, 1)
        empty_times, program_times = [], []
        for _ in range(runs):  # interleaved, so that drifts of the machine hit both
            empty_times += time_runs([empty], env, 1)
            program_times += time_runs([program], env, 1)
    e = statistics.median(empty_times)
    p = statistics.median(program_times)
    print(f"runs: {runs}")
    print(f"empty window median: {e * 1000:.1f} ms")
    print(f"tolvane median:      {p * 1000:.1f} ms")
    print(f"ratio:               {p / e:.2f}")


if __name__ == "__main__":
    main()
