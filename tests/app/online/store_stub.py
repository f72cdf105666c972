#!/usr/bin/python3
"""A stand-in store for the session tests, on 127.0.0.1 only.

store_stub.py LOG [--tls CERT KEY] MODE [ARG]
  MODE order FILE   answers every POST with the bytes of FILE
  MODE text TEXT    answers with TEXT
  MODE silent       reads the request and never answers
  MODE slow SECONDS FILE  answers with FILE after SECONDS
  MODE store LOGIN_DELAY LOGIN_TEXT SYNC_DELAY SYNC_FILE
                    a login answers LOGIN_TEXT and a sync check the bytes of
                    SYNC_FILE, each after its delay in seconds
  MODE verify ANSWER  a token check answers ANSWER
With --tls the stub speaks https with the certificate chain CERT and key KEY.
Each request is appended to LOG as "<path>\t<body>\n". The port is printed on the
first line of standard output once the server listens.
"""
import http.server
import ssl
import sys
import time


LOG = sys.argv[1]
TLS = None
if sys.argv[2] == "--tls":
    TLS = (sys.argv[3], sys.argv[4])
    del sys.argv[2:5]
MODE = sys.argv[2]
ARGS = sys.argv[3:]


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("latin-1")
        with open(LOG, "a", encoding="latin-1") as log:
            log.write(f"{self.path}\t{body}\n")
        if MODE == "store":
            login = self.path == "/account/login.php"
            time.sleep(float(ARGS[0] if login else ARGS[2]))
            reply = ARGS[1].encode() if login else open(ARGS[3], "rb").read()
        elif MODE == "silent":
            time.sleep(3600)
            return
        elif MODE == "slow":
            time.sleep(float(ARGS[0]))
            reply = open(ARGS[1], "rb").read()
        elif MODE == "verify":
            reply = ARGS[0].encode()
        elif MODE == "order":
            reply = open(ARGS[0], "rb").read()
        else:
            reply = ARGS[0].encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
if TLS:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(TLS[0], TLS[1])
    server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
