"""An RFC 3161 time-stamp authority for the release check, on 127.0.0.1 only.

    timestamp_authority.py OPENSSL_CONFIG PORT_FILE LOG_FILE

Listens on a port the system chooses and, once it listens, writes that port to PORT_FILE
(written whole: the file appears only with the number in it). A POST to /tsa is a
time-stamp query: `openssl ts -reply -config OPENSSL_CONFIG` answers it. Other paths stand
for servers that fail: /error answers every query with HTTP 500, /silent closes the
connection without an answer, /stalled takes the query and never answers, /replay answers
every query with the time stamp it gave the first one (a stamp for another hash). Every
query is logged as one line in LOG_FILE. Runs until it is stopped with SIGTERM.
"""

import http.server
import os
import signal
import subprocess
import sys
import tempfile
import threading


def make_handler(config, log_path):
    first_replay = []

    class Handler(http.server.BaseHTTPRequestHandler):
        def handle(self):
            try:
                super().handle()
            except ConnectionError:
                pass  # a client that hangs up after the status line, as osslsigncode does on 500

        def do_POST(self):
            query = self.rfile.read(int(self.headers.get("Content-Length", "0")))
            if self.path in ("/tsa", "/replay"):
                replayed = self.path == "/replay" and first_replay
                reply = first_replay[0] if replayed else answer(query)
                if self.path == "/replay" and reply and not first_replay:
                    first_replay.append(reply)
                self.log(f"{self.path} {len(query)} bytes: " + ("time stamp" if reply else "openssl failed"))
                if reply is None:
                    self.send_error(500)
                    return
                self.send_response(200)
                self.send_header("Content-Type", "application/timestamp-reply")
                self.send_header("Content-Length", str(len(reply)))
                self.end_headers()
                self.wfile.write(reply)
            elif self.path == "/error":
                self.log(f"{self.path} {len(query)} bytes: HTTP 500")
                self.send_error(500, "time-stamp service unavailable")
            elif self.path == "/stalled":
                self.log(f"{self.path} {len(query)} bytes: held without an answer")
                threading.Event().wait()  # until the server stops
            elif self.path == "/silent":
                self.log(f"{self.path} {len(query)} bytes: no answer")
                self.close_connection = True
                self.connection.shutdown(2)
            else:
                self.log(f"{self.path}: HTTP 404")
                self.send_error(404)

        def log(self, line):
            with open(log_path, "a") as log:
                log.write(line + "\n")

        def log_message(self, *args):
            pass  # the log file holds what the check reads; stderr stays quiet

    # Returns the reply's bytes, or None when openssl refuses the query.
    def answer(query):
        with tempfile.TemporaryDirectory() as folder:
            query_file = os.path.join(folder, "query.tsq")
            reply_file = os.path.join(folder, "reply.tsr")
            with open(query_file, "wb") as out:
                out.write(query)
            done = subprocess.run(
                ["openssl", "ts", "-reply", "-config", config, "-queryfile", query_file, "-out", reply_file],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if done.returncode != 0:
                return None
            with open(reply_file, "rb") as reply:
                return reply.read()

    return Handler


def main():
    config, port_file, log_path = sys.argv[1:4]
    # A thread for each query, which ends with the server: a stalled query holds only its own.
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), make_handler(config, log_path))
    server.daemon_threads = True
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    open(log_path, "a").close()  # no query yet: an empty log, not a missing one
    with open(port_file + ".part", "w") as out:
        out.write(f"{server.server_address[1]}\n")
    os.rename(port_file + ".part", port_file)
    try:
        server.serve_forever()
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
