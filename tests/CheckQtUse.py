#!/usr/bin/env python3
"""Keeps Qt inside platform/ and the bridges.

Fails when a source file of toolkit/ or app/ that is no bridge includes a Qt
header or names a Qt type. Bridges are the files named after their CQVNS_
classes ("CQVNS_*"), and the few under a plain name listed below; comments and
string literals do not count.

    CheckQtUse.py <source dir>        check the tree
    CheckQtUse.py --self-test         check the checker on the fixture tree
"""
import os
import re
import sys

SOURCE_ROOTS = ("toolkit", "app")
SOURCE_SUFFIXES = (".h", ".hpp", ".cc", ".cpp")
# Bridges under a plain name, as "path". The list only shrinks.
ALLOWED = [
    "toolkit/ui/CQV_ControlImage_Impl.cpp",
]

QT_INCLUDE = re.compile(r'^[ \t]*#[ \t]*include\s*[<"](Q[A-Za-z]|Qt|qt)[^">]*[">]', re.M)
# Qt's classes (QWidget, QString ...), its namespace and its helper functions;
# our own QV_ names have an underscore after the V.
QT_NAME = re.compile(
    r"\b(Q[A-Z][a-z][A-Za-z0-9]*|Qt::|q(object_cast|Debug|Warning|Critical|Printable|Red|Green|Blue|Alpha|Rgb|Rgba"
    r"|Utf8Printable|sizetype|real|int8|int16|int32|int64|uint8|uint16|uint32|uint64)\b|Q_[A-Z]+)"
)
CODE_TOKENS = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def is_bridge(relative):
    return os.path.basename(relative).startswith("CQVNS_") or relative in ALLOWED


def strip_comments_and_strings(text):
    """The code with comments and literals blanked, line breaks kept."""
    return CODE_TOKENS.sub(lambda match: re.sub(r"[^\n]", " ", match.group(0)), text)


def check(root):
    problems = []
    for top in SOURCE_ROOTS:
        for folder, _dirs, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(folder, name)
                relative = os.path.relpath(path, root).replace(os.sep, "/")
                if is_bridge(relative):
                    continue
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for match in QT_INCLUDE.finditer(text):
                    line = text.count("\n", 0, match.start()) + 1
                    problems.append(f"{relative}:{line}: includes a Qt header outside the bridges")
                code = strip_comments_and_strings(text)
                for number, line_text in enumerate(code.splitlines(), 1):
                    if line_text.lstrip().startswith("#"):
                        continue  # includes are reported above
                    match = QT_NAME.search(line_text)
                    if match:
                        problems.append(f"{relative}:{number}: names Qt ({match.group(0)}) outside the bridges")
    return problems


def self_test():
    fixture = os.path.join(os.path.dirname(os.path.abspath(__file__)), "support", "qt_use_fixture")
    found = check(fixture)
    expected = [
        "toolkit/ui/CQV_Leaky.cpp:3: includes a Qt header outside the bridges",
        "toolkit/ui/CQV_Leaky.cpp:9: names Qt (QWidget) outside the bridges",
        "toolkit/ui/CQV_Leaky.h:6: names Qt (Qt::) outside the bridges",
    ]
    if found != expected:
        print("self-test: expected")
        print("\n".join(expected))
        print("found")
        print("\n".join(found))
        return 1
    print("self-test: ok")
    return 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return self_test()
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    problems = check(argv[1])
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
