#!/usr/bin/env python3
"""A throwaway FTP server for the tests and the transfer benchmark.

pyftpdlib on 127.0.0.1 with one user who has every right on one folder.
Prints the port it listens on as the first line of its output, then serves
until it is killed, its parent process goes away, or the time limit passes.
"""
import argparse
import logging
import os
import sys
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def watch(parent, deadline):
    while True:
        time.sleep(0.5)
        if os.getppid() != parent or time.monotonic() > deadline:
            os._exit(0)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="folder served")
    parser.add_argument("--user", default="user")
    parser.add_argument("--password", default="secret")
    parser.add_argument("--port", type=int, default=0, help="0 picks a free port")
    parser.add_argument("--max-seconds", type=float, default=600,
                        help="ends by itself after this many seconds")
    parser.add_argument("--rate", type=int, default=0,
                        help="bytes per second the data connections move each way; 0 for no limit")
    args = parser.parse_args()

    logging.basicConfig(level=logging.WARNING)
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, os.path.abspath(args.root), perm="elradfmwMT")
    handler = FTPHandler
    handler.authorizer = authorizer
    # A refused password is answered at once: the tests try wrong ones.
    handler.auth_failed_timeout = 0
    if args.rate:
        dtp = ThrottledDTPHandler
        dtp.read_limit = dtp.write_limit = args.rate
        handler.dtp_handler = dtp
    server = FTPServer(("127.0.0.1", args.port), handler)
    print(server.socket.getsockname()[1], flush=True)

    threading.Thread(target=watch, args=(os.getppid(), time.monotonic() + args.max_seconds),
                     daemon=True).start()
    server.serve_forever(handle_exit=False)


if __name__ == "__main__":
    sys.exit(main())
