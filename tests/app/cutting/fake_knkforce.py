#!/usr/bin/env python3
"""A KNK Force on a pseudo-terminal, and its camera's picture server on loopback, both
written from the Force's query forms: a query is a word and ";", its answer the word,
"=", the value and ";".

Cutter: fake_knkforce.py serve <received-bytes-file> <statuses>
        prints the follower path; answers "cx;" with cx=1200;, "cy;" with cy=800;,
        "eye_progress;" with eye_progress=100;, "mark_x;" with mark_x=1000.7;, "mark_y;"
        with mark_y=2000.2; and each "mark_status;" with the next of the comma-separated
        statuses (the last one repeats). The status "silent" answers nothing at all, and
        "eye=N" among them answers eye_progress with N instead of 100, and
        "mute_at_eye" answers nothing more once the camera is told to take a picture;
        replies are written in two pieces, split inside the value.
Camera: fake_knkforce.py http <jpeg-file> | http --silent
        prints the port; serves the file as /eye_capture.jpg, or takes the connection
        and never answers."""
import os
import socket
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from pty_cutter import serve_lines  # noqa: E402


def serve(out_path, statuses):
    statuses = statuses.split(",")
    fixed = {"cx": "1200", "cy": "800", "eye_progress": "100", "mark_x": "1000.7", "mark_y": "2000.2"}
    for s in [s for s in statuses if s.startswith("eye=")]:
        fixed["eye_progress"] = s[4:]
        statuses.remove(s)
    mute_at_eye = "mute_at_eye" in statuses
    statuses = [s for s in statuses if s != "mute_at_eye"] or ["4"]
    silent = statuses == ["silent"]
    muted = []

    def respond(word, leader):
        word = word.strip()
        if mute_at_eye and word == "EYE":
            muted.append(True)
        if silent or muted:
            return
        if word == "mark_status":
            value = statuses.pop(0) if len(statuses) > 1 else statuses[0]
        elif word in fixed:
            value = fixed[word]
        else:
            return
        reply = ("%s=%s;" % (word, value)).encode("ascii")
        half = len(word) + 2
        os.write(leader, reply[:half])
        time.sleep(0.02)
        os.write(leader, reply[half:])

    serve_lines(out_path, respond)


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
