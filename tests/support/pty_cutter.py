"""The pseudo-terminal side of the fake cutters: prints the follower path, keeps every
byte received in a file and hands each ";"-ended command on.

`serve_commands` writes back what `answer` returns (nothing for None or an empty text);
`serve_lines` gives `respond` the command and the line, for fakes that write their
replies in pieces; `serve_bytes` gives every chunk as it came, for binary dialects."""
import os
import select
import termios
import tty


def serve_lines(out_path, respond):
    pending = [b""]

    def on_data(data, leader):
        pending[0] += data
        while b";" in pending[0]:
            command, pending[0] = pending[0].split(b";", 1)
            respond(command.decode("ascii", "replace"), leader)

    serve_bytes(out_path, on_data)


def serve_commands(out_path, answer):
    def respond(command, leader):
        reply = answer(command)
        if reply:
            os.write(leader, reply.encode("ascii"))

    serve_lines(out_path, respond)


def serve_bytes(out_path, on_data):
    """For fakes of binary dialects: `on_data` gets every chunk received and the
    leader, and writes its replies itself."""
    leader, follower = os.openpty()
    tty.setraw(follower, termios.TCSANOW)
    print(os.ttyname(follower), flush=True)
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
            on_data(data, leader)
