#!/usr/bin/env python3
"""Read All with its progress window, offscreen and under an X server of its own.

Runs build/bench/bench_read_all twice: with the offscreen platform, and on the xcb
platform under an Xvfb that this script starts on a free display (with an authority
file of its own, so that no other X server or the user's authority is touched) and stops
again. The client, its server and the X server all run on one CPU (TOLVANE_BENCH_CPU,
else the one this script runs on), so that no second CPU hides the cost of drawing;
TOLVANE_BENCH_X_CPU puts the X server on another. Each
run prints wall and client CPU times with their spread and the ratios to the minimal
blocking client.

Usage: bench/read_all_bench.py [build folder]
"""
import os
import shutil
import subprocess
import sys
import tempfile

from xserver import XServer


def run(program, env, title):
    print(f"== {title}", flush=True)
    result = subprocess.run([program], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    sys.stdout.write(result.stdout)
    if result.returncode != 0:
        sys.exit(f"{program} failed on {title} (status {result.returncode})")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build")
    program = os.path.join(build, "bench", "bench_read_all")
    cpu = int(os.environ.get("TOLVANE_BENCH_CPU", os.sched_getaffinity(0).pop()))
    with tempfile.TemporaryDirectory() as scratch:
        env = dict(os.environ)
        env.update({"TOLVANE_BENCH_CPU": str(cpu), "HOME": scratch, "XDG_CONFIG_HOME": scratch,
                    "XDG_RUNTIME_DIR": scratch})
        env["QT_QPA_PLATFORM"] = "offscreen"
        run(program, env, "offscreen")
        with XServer(scratch, int(os.environ.get("TOLVANE_BENCH_X_CPU", cpu))) as x:
            env.update(x.env())
            env["QT_QPA_PLATFORM"] = "xcb"
            run(program, env, f"Xvfb {x.display}")


if __name__ == "__main__":
    if not shutil.which("Xvfb") or not shutil.which("xauth"):
        sys.exit("Xvfb and xauth are needed: tools/install-deps.sh installs them")
    main()
