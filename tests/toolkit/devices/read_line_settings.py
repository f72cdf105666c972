#!/usr/bin/python3
"""Prints a tty's line settings as termios reads them: baud, parity, data bits, stop bits.

    read_line_settings.py FD

FD is an open descriptor of the tty inherited from the caller. Parity is none, odd or
even; stop bits 1 or 2.
"""

import sys
import termios

SPEEDS = {getattr(termios, n): int(n[1:]) for n in dir(termios) if n[0] == "B" and n[1:].isdigit()}
SIZES = {termios.CS5: 5, termios.CS6: 6, termios.CS7: 7, termios.CS8: 8}

attrs = termios.tcgetattr(int(sys.argv[1]))
cflag = attrs[2]
parity = "none" if not cflag & termios.PARENB else ("odd" if cflag & termios.PARODD else "even")
stop = 2 if cflag & termios.CSTOPB else 1
print(SPEEDS[attrs[5]], SPEEDS[attrs[4]], parity, SIZES[cflag & termios.CSIZE], stop)
