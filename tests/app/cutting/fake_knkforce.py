#!/usr/bin/env python3
"""A KNK Force on a pseudo-terminal, and its camera's picture server on loopback, both
written from the Force's query forms: a query is a word and ";", its answer the word,
"=", the value and ";".

Cutter: fake_knkforce.py serve <received-bytes-file> <statuses>
        prints the follower path; answers "cx;" with cx=1200;, "cy;" with cy=800;,
        "eye_progress;" with eye_progress=100;, "mark_x;" with mark_x=1000.7;, "mark_y;"
        with mark_y=2000.2; and each "mark_status;" with the next of the comma-separated
        statuses (the last one repeats). The status "silent" answers nothing at all;
        replies are written in two pieces, split inside the value.
Camera: fake_knkforce.py http <jpeg-file> | http --silent
        prints the port; serves the file as /eye_capture.jpg, or takes the connection
        and never answers."""
import os
import select
import socket
import sys
import termios
import time
import tty


def serve(out_path, statuses):
    statuses = statuses.split(",")
    silent = statuses == ["silent"]
    leader, follower = os.openpty()
    tty.setraw(follower, termios.TCSANOW)
    print(os.ttyname(follower), flush=True)
    fixed = {"cx": "1200", "cy": "800", "eye_progress": "100", "mark_x": "1000.7", "mark_y": "2000.2"}
    pending = b""
    with open(out_path, "wb") as log:
        while True:
            ready, _, _ = select.select([leader], [], [], 0.05)
            if not ready:
                continue
            data = os.read(leader, 4096)
            if not data:
                continue
            log.write(data)
            log.flush()
            pending += data
            while b";" in pending:
                word, pending = pending.split(b";", 1)
                word = word.decode("ascii", "replace").strip()
                if silent:
                    continue
                if word == "mark_status":
                    value = statuses.pop(0) if len(statuses) > 1 else statuses[0]
                elif word in fixed:
                    value = fixed[word]
                else:
                    continue
                reply = ("%s=%s;" % (word, value)).encode("ascii")
                half = len(word) + 2
                os.write(leader, reply[:half])
                time.sleep(0.02)
                os.write(leader, reply[half:])


def http(argument):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(4)
    print(listener.getsockname()[1], flush=True)
    held = []
    while True:
        conn, _ = listener.accept()
        if argument == "--silent":
            held.append(conn)
            continue
        request = b""
        while b"\r\n\r\n" not in request:
            chunk = conn.recv(4096)
            if not chunk:
                break
            request += chunk
        line = request.split(b"\r\n", 1)[0].decode("ascii", "replace")
        if line.startswith("GET /eye_capture.jpg "):
            with open(argument, "rb") as f:
                body = f.read()
            head = "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: %d\r\nConnection: close\r\n\r\n"
            conn.sendall((head % len(body)).encode("ascii") + body)
        else:
            conn.sendall(b"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
        conn.close()


def main():
    if sys.argv[1] == "serve":
        serve(sys.argv[2], sys.argv[3])
    else:
        http(sys.argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main())
