"""An Xvfb of the benchmarks' own: a free display chosen by the server itself
(-displayfd), a fresh authority file with a random cookie in the given folder, the
server pinned to the given CPU. Used as a context manager; env() gives DISPLAY and
XAUTHORITY for the programs under test."""
import os
import secrets
import subprocess


class XServer:
    def __init__(self, folder, cpu, size="1280x1024x24"):
        self.folder = folder
        self.cpu = cpu
        self.size = size
        self.display = None
        self.process = None
        self.authority = os.path.join(folder, "Xauthority")

    def env(self):
        return {"DISPLAY": self.display, "XAUTHORITY": self.authority}

    def __enter__(self):
        open(self.authority, "w").close()
        cookie = secrets.token_hex(16)
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-auth", self.authority, "-screen", "0", self.size,
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=lambda: os.sched_setaffinity(0, {self.cpu}))
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            self.process.kill()
            self.process.wait()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        subprocess.run(["xauth", "-f", self.authority, "add", self.display, ".", cookie], check=True)
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait()
        return False
