#!/usr/bin/python3
"""A SQL Server stand-in for the test suite: speaks TDS 7.3/7.4 on a loopback port
and answers from SQLite, so FreeTDS, unixODBC and Qt's QODBC driver can be
exercised for real.

    tds_server.py --fixture shop.json [--log statements.jsonl] [--port-file f]
                  [--null-encoding auto|row|nbcrow] [--exit-on-stdin-eof]
                  [--idle-timeout SECONDS]

It binds 127.0.0.1 on a port the system chooses and prints "PORT <n>" as its
first line of output (and writes the number to --port-file).  It stops by itself
when its parent process ends, when stdin reaches its end (--exit-on-stdin-eof),
or after --idle-timeout seconds without a connection.

Every login, SQL batch, RPC, attention and transaction request is appended to the
--log file as one JSON object per line, in arrival order:
    {"seq": 3, "spid": 52, "kind": "batch", "text": "select @@version"}
The fixture format is described in README.md beside this file.
"""

import argparse
import json
import os
import socketserver
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from catalog import Catalog  # noqa: E402
from tds_session import Session  # noqa: E402


class StatementLog:
    def __init__(self, path):
        self.path = path
        self.lock = threading.Lock()
        self.seq = 0
        self.entries = []
        if path:
            open(path, "w").close()

    def write(self, spid, kind, **fields):
        with self.lock:
            self.seq += 1
            entry = {"seq": self.seq, "spid": spid, "kind": kind}
            entry.update(fields)
            self.entries.append(entry)
            if self.path:
                with open(self.path, "a", encoding="utf-8") as f:
                    f.write(json.dumps(entry, ensure_ascii=False) + "\n")


class TdsServer(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = False

    def __init__(self, catalog, statement_log, null_encoding):
        self.catalog = catalog
        self.statement_log = statement_log
        self.null_encoding = null_encoding
        self.next_spid = 51
        self.spid_lock = threading.Lock()
        self.last_activity = time.monotonic()
        self.active = 0
        super().__init__(("127.0.0.1", 0), _Handler)

    def new_spid(self):
        with self.spid_lock:
            spid = self.next_spid
            self.next_spid += 1
            return spid


class _Handler(socketserver.BaseRequestHandler):
    def handle(self):
        server = self.server
        with server.spid_lock:
            server.active += 1
        try:
            Session(server, self.request, server.new_spid()).run()
        finally:
            with server.spid_lock:
                server.active -= 1
                server.last_activity = time.monotonic()


def _watch_stdin():
    try:
        while sys.stdin.buffer.read(4096):
            pass
    except (OSError, ValueError):
        pass
    os._exit(0)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--fixture", required=True, help="JSON description of the database")
    ap.add_argument("--log", help="statement log file (JSON lines)")
    ap.add_argument("--port-file", help="file to write the chosen port to")
    ap.add_argument("--null-encoding", choices=("auto", "row", "nbcrow"), default="auto",
                    help="rows with NULLs as NBCROW (auto), or always ROW/NBCROW")
    ap.add_argument("--exit-on-stdin-eof", action="store_true")
    ap.add_argument("--idle-timeout", type=float, default=0,
                    help="stop after this many seconds without a connection (0: never)")
    args = ap.parse_args(argv)

    with open(args.fixture, encoding="utf-8") as f:
        fixture = json.load(f)
    try:
        catalog = Catalog(fixture)
    except Exception as e:  # a broken fixture is the test author's error: say which
        print("tds_server: bad fixture %s: %s" % (args.fixture, e), file=sys.stderr)
        return 2
    parent = os.getppid()
    server = TdsServer(catalog, StatementLog(args.log), args.null_encoding)
    port = server.server_address[1]
    if args.port_file:
        tmp = args.port_file + ".tmp"
        with open(tmp, "w") as f:
            f.write("%d\n" % port)
        os.replace(tmp, args.port_file)
    print("PORT %d" % port, flush=True)

    threading.Thread(target=server.serve_forever, daemon=True).start()
    if args.exit_on_stdin_eof:
        threading.Thread(target=_watch_stdin, daemon=True).start()
    while True:
        time.sleep(0.2)
        if os.getppid() != parent:
            break  # the test that started us has gone
        if args.idle_timeout and server.active == 0 and \
                time.monotonic() - server.last_activity > args.idle_timeout:
            break
    os._exit(0)


if __name__ == "__main__":
    sys.exit(main())
