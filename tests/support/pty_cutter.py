"""The pseudo-terminal side of the fake cutters: prints the follower path, keeps every
byte received in a file and hands each ";"-ended command to `answer`, writing back
what it returns (nothing for None or an empty text)."""
import os
import select
import termios
import tty


def serve_commands(out_path, answer):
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
                reply = answer(command.decode("ascii", "replace"))
                if reply:
                    os.write(leader, reply.encode("ascii"))
