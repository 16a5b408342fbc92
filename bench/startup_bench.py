#!/usr/bin/env python3
"""Start-up of the program to its first painted frame, against two yardsticks.

Each program runs offscreen with a home and settings folder of its own and says "painted"
on its standard output once its first window has painted (TOLVANE_QUIT_AFTER_SHOW); the
benchmark takes the time from the start of the process to that line, then ends the
process and takes its peak memory. COM1 is a pseudo-terminal that never answers, so the
new document's connection check waits out its time-out (after the first paint).

  empty   a Qt program that shows one empty window (target: the program at most 1.5 times)
  label   the same window with one line of text: what setting up the system's fonts
          adds, which the empty window never does before its paint (no target)
  stock   the same frame built by stock Qt means (target: the program at most 1.0 times)
  tolvane the program with a new document
  file    the program opening a data file with every code holding a value (memory)

Then the same programs (but the empty window) on an Xvfb of the benchmark's own, seen as
a window manager sees them (build/bench/window_answers): the time from the start of the
process until its first window is mapped and has answered two pings (_NET_WM_PING), and
for the program, pinging it every 10 ms for 2.5 s after that, the time each answer took
while its new document's connection check waits on the silent COM1.

Runs are interleaved so that drifts of the machine hit all alike; all run on one CPU
(TOLVANE_BENCH_CPU, else the benchmark's own), the X server too (unless
TOLVANE_BENCH_X_CPU names another). Prints min / median /
max of wall time, CPU time (user + system, to the end of the process) and peak resident
memory, and the ratios of the medians.

Usage: bench/startup_bench.py [build folder] [runs]
"""
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from xserver import XServer

WATCH_MS = 2500  # longer than the connection check on the silent COM1
YARDSTICK_WATCH_MS = 500  # what the machine alone costs an answer


def start_once(command, env, cpu):
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               preexec_fn=lambda: os.sched_setaffinity(0, {cpu}))
    line = process.stdout.readline()
    painted = time.perf_counter() - start
    # Killed by pid, not through Popen: its send_signal polls first and may reap a
    # process that has just quit by itself, and the resources used would be lost.
    os.kill(process.pid, signal.SIGKILL)
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = status
    process.stdout.close()
    if line.strip() != b"painted":
        sys.exit(f"{command[0]} did not paint a window (status {status})")
    return painted, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


def drain(fd):
    try:
        while os.read(fd, 4096):
            pass
    except BlockingIOError:
        pass


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    cpu = int(os.environ.get("TOLVANE_BENCH_CPU", os.sched_getaffinity(0).pop()))
    program = os.path.join(build, "tolvane")
    commands = {
        "empty": [os.path.join(build, "bench", "empty_window_bench")],
        "label": [os.path.join(build, "bench", "label_window_bench")],
        "stock": [os.path.join(build, "bench", "stock_window_bench")],
        "tolvane": [program],
    }
    master, slave = os.openpty()  # COM1: a line that never answers
    os.set_blocking(master, False)
    with tempfile.TemporaryDirectory() as scratch:
        settings = os.path.join(scratch, "config", "Corrant Controls")
        os.makedirs(settings)
        os.makedirs(os.path.join(scratch, "home"))
        with open(os.path.join(settings, "Tolvane.ini"), "w") as ini:
            ini.write("[Comm]\nCOM1=9600,N,8,1\nCOM1_Protocol=0\nCOM1_Device=%s\n"
                      "COM2_Device=%s\n" % (os.ttyname(slave), os.path.join(scratch, "no-such-device")))
        data_file = os.path.join(scratch, "full.cr")
        subprocess.run([os.path.join(build, "bench", "make_full_data_file"), data_file, "2"], check=True)
        commands["file"] = [program, data_file]
        env = dict(os.environ)
        env.update({
            "QT_QPA_PLATFORM": "offscreen",
            "TOLVANE_QUIT_AFTER_SHOW": "1",
            "HOME": os.path.join(scratch, "home"),
            "XDG_CONFIG_HOME": os.path.join(scratch, "config"),
            "XDG_RUNTIME_DIR": scratch,
        })
        results = {name: [] for name in commands}
        for run in range(runs + 1):  # the first round warms the page cache and is not counted
            for name, command in commands.items():
                env["TOLVANE_INSTANCE_SOCKET"] = os.path.join(scratch, "instance-%s-%d" % (name, run))
                result = start_once(command, env, cpu)
                drain(master)
                if run > 0:
                    results[name].append(result)

        x_results = {}
        if shutil.which("Xvfb") and shutil.which("xauth"):
            x_commands = {name: commands[name] for name in ("label", "stock", "tolvane")}
            x_results = {name: [] for name in x_commands}
            with XServer(scratch, int(os.environ.get("TOLVANE_BENCH_X_CPU", cpu))) as x:
                x_env = dict(env)
                del x_env["TOLVANE_QUIT_AFTER_SHOW"]  # the program stays up through its check
                x_env.update(x.env())
                x_env["QT_QPA_PLATFORM"] = "xcb"
                for run in range(runs + 1):
                    for name, command in x_commands.items():
                        x_env["TOLVANE_INSTANCE_SOCKET"] = os.path.join(scratch, "x-instance-%s-%d" % (name, run))
                        result = window_answers(build, command, x_env, cpu,
                                                WATCH_MS if name == "tolvane" else YARDSTICK_WATCH_MS)
                        drain(master)
                        if run > 0:
                            x_results[name].append(result)
        else:
            print("Xvfb or xauth missing (tools/install-deps.sh installs them): no start-up on an X server")
    os.close(master)
    os.close(slave)

    def spread(values):
        values = sorted(values)
        return values[0], statistics.median(values), values[-1]

    def med(name, i):
        return statistics.median(r[i] for r in results[name])

    print(f"start-up to the first painted frame, offscreen: {runs} runs each on CPU {cpu}, "
          "COM1 on a silent pseudo-terminal (min / median / max)")
    print("  %-8s %26s %26s %20s" % ("", "wall ms", "cpu ms", "peak MB"))
    for name in commands:
        cells = ["%7.1f / %7.1f / %7.1f" % spread([r[i] * scale for r in results[name]])
                 for i, scale in ((0, 1000), (1, 1000))]
        print("  %-8s %26s %26s %20s" % (name, cells[0], cells[1], "%.1f / %.1f / %.1f" % spread(
            [r[2] for r in results[name]])))
    for yardstick, target in (("empty", 1.5), ("label", None), ("stock", 1.0)):
        wall = med("tolvane", 0) / med(yardstick, 0)
        cpu_ratio = med("tolvane", 1) / med(yardstick, 1)
        verdict = f" (target <= {target}: {'met' if wall <= target else 'NOT met'})" if target else ""
        print(f"  tolvane / {yardstick}: wall {wall:.2f}, cpu {cpu_ratio:.2f}{verdict}")
    print(f"  label / empty: wall {med('label', 0) / med('empty', 0):.2f}")
    print(f"  peak memory / empty: new document {med('tolvane', 2) / med('empty', 2):.2f}, "
          f"full data file {med('file', 2) / med('empty', 2):.2f}")

    if x_results:
        print(f"start-up on Xvfb to the first window mapped and answering twice: {runs} runs each on CPU {cpu} "
              "(min / median / max)")
        print("  %-8s %26s %26s %26s" % ("", "mapped ms", "answered twice ms", "cpu ms"))
        for name, rows in x_results.items():
            print("  %-8s %26s %26s %26s" % (name, *("%7.1f / %7.1f / %7.1f" % spread([r[k] for r in rows])
                                                   for k in ("mapped", "answered", "cpu"))))

        def xmed(name, key):
            return statistics.median(r[key] for r in x_results[name])

        for yardstick, target in (("label", 1.3), ("stock", 1.0)):
            ratio = xmed("tolvane", "answered") / xmed(yardstick, "answered")
            print(f"  tolvane / {yardstick}: answered twice {ratio:.2f} (target <= {target}: "
                  f"{'met' if ratio <= target else 'NOT met'}), mapped "
                  f"{xmed('tolvane', 'mapped') / xmed(yardstick, 'mapped'):.2f}")
        for name, rows in x_results.items():
            watch = WATCH_MS if name == "tolvane" else YARDSTICK_WATCH_MS
            during = " during its connection check" if name == "tolvane" else ""
            print(f"  {name}'s answers{during} ({watch} ms of pings every 10 ms, "
                  f"{statistics.median(r['pings'] for r in rows):.0f} a run): median of runs' medians "
                  "%.2f ms; runs' worst %.2f / %.2f / %.2f ms, sent at %s ms" % (
                      statistics.median(r["median"] for r in rows), *spread([r["max"] for r in rows]),
                      " ".join("%.0f" % r["at"] for r in rows)))
        worst = statistics.median(r["max"] for r in x_results["tolvane"])
        print(f"  tolvane answers within 10 ms during its check (median of runs' worst): "
              f"{'met' if worst <= 10 else 'NOT met'}")


def window_answers(build, command, env, cpu, watch_ms):
    """One run of the program under window_answers: its figures as a dict."""
    # The program on the benchmark's CPU; the watcher, like a window manager, anywhere.
    out = subprocess.run([os.path.join(build, "bench", "window_answers"), str(watch_ms)] + command,
                         env=dict(env, TOLVANE_BENCH_CPU=str(cpu)), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         text=True)
    fields = re.findall(r"(\w+) ([0-9.]+)", out.stdout)
    if out.returncode != 0 or not fields:
        sys.exit(f"{command[0]} on Xvfb: {out.stderr.strip()} (status {out.returncode})")
    return {k: float(v) for k, v in fields}


if __name__ == "__main__":
    main()
