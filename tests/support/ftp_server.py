#!/usr/bin/python3
"""An FTP server on an ephemeral loopback port for the tests (pyftpdlib).

Prints "PORT <n>" once it listens, then serves until its standard input closes, so it
never outlives the test that started it. Modes imitate the servers the program meets: a
store that is refused or broken off part way (reset or closed), slow data through any
receive buffer, a store answered late (written slowly after the data came in at once),
and the answers a controller gives to a delete while it erases its flash (late, refused,
or a closed connection); and hostile ones: a store that answers 226 without keeping the
bytes (read and discarded, or never read), stops reading them or is never answered, a
transfer that ends on an error reply of the server's own, no SIZE command, a download
that never ends or trickles, and a refused login answered late.
"""
import argparse
import os
import socket
import sys
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import ActiveDTP, FTPHandler, PassiveDTP, ThrottledDTPHandler
from pyftpdlib.log import logger
from pyftpdlib.servers import FTPServer


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root", required=True)
    p.add_argument("--user", default="Tolvane")
    p.add_argument("--password", required=True)
    p.add_argument("--anonymous", action="store_true")
    p.add_argument("--refuse-store", action="store_true")
    p.add_argument("--throttle", type=int, default=0, help="bytes per second on data connections")
    p.add_argument("--throttle-where", choices=["link", "reader"], default="link",
                   help="link: the data socket's small receive buffer holds the sender back; "
                        "reader: the kernel takes the data at once and the server reads it slowly")
    p.add_argument("--dele", choices=["normal", "delayed", "refused", "close", "close-then-refuse"], default="normal")
    p.add_argument("--dele-delay-ms", type=int, default=0)
    p.add_argument("--receive-buffer", type=int, default=0,
                   help="SO_RCVBUF of data sockets (0: the kernel's own, or 1024 for a throttled link)")
    p.add_argument("--store", choices=["normal", "discard", "unread", "stall", "unanswered", "slow", "break-off",
                                       "break-off-gracefully"], default="normal")
    p.add_argument("--store-break-after", type=int, default=4096,
                   help="break-off: the bytes kept before the data connection is closed")
    p.add_argument("--transfer-end-reply", default="", help="sent in place of 226 after a transfer")
    p.add_argument("--no-size", action="store_true")
    p.add_argument("--retr", choices=["normal", "endless", "trickle"], default="normal")
    p.add_argument("--auth-failed-delay-ms", type=int, default=50)
    a = p.parse_args()

    authorizer = DummyAuthorizer()
    authorizer.add_user(a.user, a.password, a.root, perm="elradfmwMT")
    if a.anonymous:
        authorizer.add_anonymous(a.root)

    class Handler(FTPHandler):
        auth_failed_timeout = a.auth_failed_delay_ms / 1000.0
        banner = "Test FTP server ready."
        refuse_all = False

        def respond(self, resp, logfun=None):
            if a.transfer_end_reply and resp.startswith("226"):
                resp = a.transfer_end_reply
            stored = getattr(self, "slow_file", None)
            if stored and resp.startswith("226"):
                # Like a controller writing its flash: a second for every 1000 bytes.
                self.slow_file = None
                delay = os.path.getsize(stored) / 1000.0
                self.ioloop.call_later(delay, FTPHandler.respond, self, resp, _errback=self.handle_error)
                return
            if logfun is None:
                return FTPHandler.respond(self, resp)
            return FTPHandler.respond(self, resp, logfun)

        def ftp_SIZE(self, path):
            if a.no_size:
                self.respond("502 Command not implemented.")
                return
            return FTPHandler.ftp_SIZE(self, path)

        def ftp_RETR(self, file):
            if a.retr == "endless":
                class Endless:
                    def more(self):
                        return b"\0" * 65536
                self.push_dtp_data(Endless(), isproducer=True, cmd="RETR")
                return file
            if a.retr == "trickle" and self.data_channel is not None:
                with open(file, "rb") as f:
                    data = f.read()
                channel = self.data_channel
                self.respond("125 Data connection already open. Transfer starting.")

                def step(at):
                    if channel._closed:
                        return
                    channel.push(data[at:at + 2])
                    if at + 2 < len(data):
                        self.ioloop.call_later(1.5, step, at + 2, _errback=self.handle_error)
                    else:
                        channel.close_when_done()
                step(0)
                return file
            return FTPHandler.ftp_RETR(self, file)

        def on_connect(self):
            if Handler.refuse_all:
                self.close()

        def ftp_STOR(self, file, mode="w"):
            if a.refuse_store:
                self.respond("553 Could not create file.")
                return
            if a.store == "discard":
                return FTPHandler.ftp_STOR(self, os.devnull, mode)
            if a.store == "unanswered":
                return file
            if a.store == "slow":
                self.slow_file = file
            if a.store == "stall" and self.data_channel is not None:
                # The data connection stays open and is never read again.
                self.data_channel.del_channel()
                self.respond("125 Data connection already open. Transfer starting.")
                return file
            if a.store == "unread" and self.data_channel is not None:
                channel = self.data_channel
                self.respond("125 Data connection already open. Transfer starting.")

                def finish():
                    # Closed with the client's bytes still unread, then reported done.
                    if not channel._closed:
                        channel.close()
                    self.respond("226 Transfer complete.")
                self.ioloop.call_later(0.3, finish, _errback=self.handle_error)
                return file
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
            """Moves a tenth of a second's bytes at a time, on schedule, as a slow line
            does: the library's own throttle moves a second's worth in a burst and then
            sleeps for up to two seconds, which looks like silence."""
            read_limit = a.throttle
            write_limit = a.throttle

            def __init__(self, sock, cmd_channel):
                super().__init__(sock, cmd_channel)
                piece = max(1, a.throttle // 10)
                self.ac_in_buffer_size = min(self.ac_in_buffer_size, piece)
                self.ac_out_buffer_size = min(self.ac_out_buffer_size, piece)
                self._began = None
                self._moved = 0

            def _throttle_bandwidth(self, len_chunk, max_speed):
                now = time.monotonic()
                if self._began is None:
                    self._began = now
                self._moved += len_chunk
                ahead = self._began + self._moved / max_speed - now
                if ahead <= 0:
                    return

                def unsleep():
                    self.add_channel(events=self.ioloop.READ if self.receive else self.ioloop.WRITE)
                self.del_channel()
                self._cancel_throttler()
                self._throttler = self.ioloop.call_later(ahead, unsleep, _errback=self.handle_error)
        Handler.dtp_handler = Throttled

    # A slow link holds what it has not delivered on the sender's side: the client sees its
    # bytes acknowledged at the link's pace. The kernel here would otherwise take a whole
    # image at once and leave the throttled reader far behind its acks, as it does for a
    # server that is slow itself ("reader"). A small buffer also makes this kernel hold
    # back its window updates until the reader has made room for a good part of it.
    receive_buffer = a.receive_buffer
    if receive_buffer == 0 and a.throttle > 0 and a.throttle_where == "link":
        receive_buffer = 1024
    if receive_buffer > 0:
        def small_receive_buffer(base):
            class SmallReceiveBuffer(base):
                def create_socket(self, family, type):
                    base.create_socket(self, family, type)
                    self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
            return SmallReceiveBuffer
        Handler.active_dtp = small_receive_buffer(ActiveDTP)
        Handler.passive_dtp = small_receive_buffer(PassiveDTP)

    if a.store in ("break-off", "break-off-gracefully"):
        half_closed = []  # kept open: closing them with bytes unread would reset them

        class BreakOff(Handler.dtp_handler):
            """Keeps the first bytes of a store, then closes the data connection and
            answers 426, as a server that fails part way does. Closed with bytes unread,
            the connection is reset; "gracefully" only ends the server's side of it (a FIN)
            and leaves the rest unread, as a stack that does not reset would."""
            def __init__(self, sock, cmd_channel):
                super().__init__(sock, cmd_channel)
                self.ac_in_buffer_size = max(1, min(self.ac_in_buffer_size, a.store_break_after))

            def handle_read(self):
                left = a.store_break_after - self.tot_bytes_received
                if self.receive and left > 0:
                    self.ac_in_buffer_size = min(self.ac_in_buffer_size, left)
                super().handle_read()
                if self.receive and not self._closed and self.tot_bytes_received >= a.store_break_after:
                    self._resp = ("426 Connection closed; transfer aborted.", logger.info)
                    if a.store == "break-off-gracefully":
                        half_closed.append(self.socket.dup())
                        self.socket.shutdown(socket.SHUT_WR)
                    self.close()
            handle_read_event = handle_read
        Handler.dtp_handler = BreakOff

    server = FTPServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.address[1], flush=True)

    def watch_stdin():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()
    server.serve_forever(handle_exit=False)


if __name__ == "__main__":
    main()
