#!/usr/bin/python3
"""An FTP server on an ephemeral loopback port for the tests (pyftpdlib).

Prints "PORT <n>" once it listens, then serves until its standard input closes, so it
never outlives the test that started it. Modes imitate the servers the program meets: a
store that is refused, slow data, and the answers a controller gives to a delete while it
erases its flash (late, refused, or a closed connection).
"""
import argparse
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root", required=True)
    p.add_argument("--user", default="Tolvane")
    p.add_argument("--password", required=True)
    p.add_argument("--anonymous", action="store_true")
    p.add_argument("--refuse-store", action="store_true")
    p.add_argument("--throttle", type=int, default=0, help="bytes per second on data connections")
    p.add_argument("--dele", choices=["normal", "delayed", "refused", "close", "close-then-refuse"], default="normal")
    p.add_argument("--dele-delay-ms", type=int, default=0)
    a = p.parse_args()

    authorizer = DummyAuthorizer()
    authorizer.add_user(a.user, a.password, a.root, perm="elradfmwMT")
    if a.anonymous:
        authorizer.add_anonymous(a.root)

    class Handler(FTPHandler):
        auth_failed_timeout = 0.05
        banner = "Test FTP server ready."
        refuse_all = False

        def on_connect(self):
            if Handler.refuse_all:
                self.close()

        def ftp_STOR(self, file, mode="w"):
            if a.refuse_store:
                self.respond("553 Could not create file.")
                return
            return FTPHandler.ftp_STOR(self, file, mode)

        def ftp_DELE(self, path):
            if a.dele == "refused":
                self.respond("550 Could not unlock nonvolatile memory.")
            elif a.dele == "close":
                self.close()
            elif a.dele == "close-then-refuse":
                Handler.refuse_all = True
                self.close()
            elif a.dele == "delayed":
                self.ioloop.call_later(a.dele_delay_ms / 1000.0, FTPHandler.ftp_DELE, self, path)
            else:
                FTPHandler.ftp_DELE(self, path)

    Handler.authorizer = authorizer
    if a.throttle > 0:
        class Throttled(ThrottledDTPHandler):
            read_limit = a.throttle
            write_limit = a.throttle
        Handler.dtp_handler = Throttled

    server = FTPServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.address[1], flush=True)

    def watch_stdin():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()
    server.serve_forever(handle_exit=False)


if __name__ == "__main__":
    main()
