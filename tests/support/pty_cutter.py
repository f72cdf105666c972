"""The pseudo-terminal side of the fake cutters: prints the follower path, keeps every
byte received in a file and hands each ";"-ended command on.

`serve_commands` writes back what `answer` returns (nothing for None or an empty text);
`serve_lines` gives `respond` the command and the line, for fakes that write their
replies in pieces."""
import os
import select
import termios
import tty


def serve_lines(out_path, respond):
    leader, follower = os.openpty()
    tty.setraw(follower, termios.TCSANOW)
    print(os.ttyname(follower), flush=True)
    pending = b""
    with open(out_path, "wb") as log:
        while True:
            ready, _, _ = select.select([leader], [], [], 0.05)
            if not ready:
                continue
            data = os.read(leader, 256)
            if not data:
                continue
            log.write(data)
            log.flush()
            pending += data
            while b";" in pending:
                command, pending = pending.split(b";", 1)
                respond(command.decode("ascii", "replace"), leader)


def serve_commands(out_path, answer):
    def respond(command, leader):
        reply = answer(command)
        if reply:
            os.write(leader, reply.encode("ascii"))

    serve_lines(out_path, respond)
