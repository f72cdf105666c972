#!/usr/bin/env python3
"""Keeps the main window's parts on the workspace host.

A part of the main window (a tool, a bar, a cut, cutter, trace or effect
window) reaches the workspace through CQV_MivoWorkspaceHost and never includes
a workspace header (app/ui/CQV_MivoWorkspace*.h), nor names the workspace's
classes. Only the workspace's own files (CQV_MivoWorkspace*), the application
delegate that makes it, and the program's entry point may.

    CheckWorkspaceHost.py <source dir>    check the tree
    CheckWorkspaceHost.py --self-test     check the checker on a made-up tree
"""
import os
import re
import sys
import tempfile

SOURCE_SUFFIXES = (".h", ".cpp", ".inl", ".ipp", ".tpp")
WORKSPACE_INCLUDE = re.compile(r'^[ \t]*#[ \t]*include\s*"app/ui/(CQV_MivoWorkspace[A-Za-z0-9_]*\.h)"', re.M)
WORKSPACE_NAME = re.compile(r"\bCQV_MivoWorkspace(UI|Dialog|Dialog5)\b")
CODE_TOKENS = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"', re.S)
# The files that make the workspace, besides its own.
MAKERS = ("app/main.cpp", "app/ui/CQV_MivoAppDelegate.h", "app/ui/CQV_MivoAppDelegate.cpp")


def is_workspace_file(relative):
    return os.path.basename(relative).startswith("CQV_MivoWorkspace") or relative in MAKERS


def check(root):
    problems = []
    for top, _dirs, files in os.walk(os.path.join(root, "app")):
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(top, name)
            relative = os.path.relpath(path, root).replace(os.sep, "/")
            if is_workspace_file(relative):
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for match in WORKSPACE_INCLUDE.finditer(text):
                problems.append(f"{relative} includes app/ui/{match.group(1)}: hold CQV_MivoWorkspaceHost instead")
            code = CODE_TOKENS.sub(" ", text)
            for match in sorted(set(WORKSPACE_NAME.findall(code))):
                problems.append(f"{relative} names CQV_MivoWorkspace{match}: ask CQV_MivoWorkspaceHost instead")
    return problems


def self_test():
    cases = {
        "app/ui/CQV_MivoToolUI_Pen.cpp": ('#include "app/ui/CQV_MivoWorkspaceUI.h"\n', "includes"),
        "app/ui/effects/CQV_MivoFxFoo.h": ("void Foo(CQV_MivoWorkspaceDialog* p);\n", "names"),
        "app/ui/CQV_MivoFine.cpp": ('#include "app/ui/host/CQV_MivoWorkspaceHost.h"\n// not CQV_MivoWorkspaceUI\n', None),
        "app/ui/CQV_MivoWorkspaceCommands.cpp": ('#include "app/ui/CQV_MivoWorkspaceUI.h"\n', None),
        "app/ui/CQV_MivoAppDelegate.cpp": ('#include "app/ui/CQV_MivoWorkspaceDialog5.h"\n', None),
    }
    with tempfile.TemporaryDirectory() as root:
        for relative, (text, _) in cases.items():
            path = os.path.join(root, relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        problems = check(root)
    ok = True
    for relative, (_, expected) in cases.items():
        found = [p for p in problems if p.startswith(relative + " ")]
        if expected is None and found:
            print(f"self-test: {relative} should pass, got {found}")
            ok = False
        if expected is not None and not any(f" {expected} " in p for p in found):
            print(f"self-test: {relative} should be found ({expected}), got {found}")
            ok = False
    print("self-test: ok" if ok else "self-test: failed")
    return 0 if ok else 1


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return self_test()
    if len(argv) != 2:
        print(__doc__)
        return 2
    problems = check(argv[1])
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
