"""Runs the tests' Python scripts without a fresh interpreter for each: the modules
named on the command line are imported once, then every request forks a child that
runs one script as `python3 SCRIPT ARGS... >OUT 2>ERR` would (its own __main__,
argv, exit status and output files), so a script sees nothing an earlier one did.

usage: python_fork_server.py [MODULE ...]

A request on standard input is a count line, then that many fields, each a length
line and its bytes: the output file, the error file ("" keeps the server's, "&1" is
the output file), the working folder ("" keeps the server's), the environment as
NUL-separated NAME=VALUE entries ("" keeps the server's), the script and its
arguments. The reply on standard output is one line: the exit status, or -1 when the
child was ended by a signal.

Of the libraries in LOADED_ON_FIRST_USE, those a script imports are loaded in the
server before its child is forked, so that later scripts find them loaded."""
import importlib
import os
import re
import runpy
import sys
import traceback

# Slow to import, and without effects at import that a script could want otherwise.
LOADED_ON_FIRST_USE = {"cv2", "ezdxf", "numpy", "PIL", "shapely", "svgelements"}
IMPORT_LINE = re.compile(r"^[ \t]*import[ \t]+([\w., \t]+)", re.M)
FROM_LINE = re.compile(r"^[ \t]*from[ \t]+([\w.]+)[ \t]+import[ \t]+\(?([\w, \t]+)", re.M)


def read_request(stream):
    line = stream.readline()
    if not line:
        return None
    fields = []
    for _ in range(int(line)):
        size = int(stream.readline())
        fields.append(stream.read(size).decode("utf-8", "surrogateescape"))
    return fields


def load_libraries_of(script, loaded):
    try:
        with open(script, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except OSError:
        return
    names = []
    for listed in IMPORT_LINE.findall(text):
        names += [n.split()[0] for n in listed.split(",") if n.split()]
    for package, listed in FROM_LINE.findall(text):
        names.append(package)
        # A name taken from a package may be a module of it (from PIL import Image).
        names += [package + "." + n.split()[0] for n in listed.split(",") if n.split()]
    for name in names:
        if name.split(".")[0] in LOADED_ON_FIRST_USE and name not in loaded:
            loaded.add(name)
            try:
                importlib.import_module(name)
            except Exception:
                # The script then fails in its own words.
                pass


def run_child(out, err, cwd, env, argv):
    os.dup2(os.open(out, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644), 1)
    if err == "&1":
        os.dup2(1, 2)
    elif err:
        os.dup2(os.open(err, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644), 2)
    if cwd:
        os.chdir(cwd)
    if env:
        os.environ.clear()
        os.environ.update(e.split("=", 1) for e in env.split("\0") if "=" in e)
    os.dup2(os.open(os.devnull, os.O_RDONLY), 0)
    sys.stdin = open(0, closefd=False)
    sys.stdout = open(1, "w", closefd=False)
    sys.stderr = open(2, "w", closefd=False)
    sys.argv = argv
    sys.path[0] = os.path.dirname(os.path.abspath(argv[0]))
    status = 0
    try:
        runpy.run_path(argv[0], run_name="__main__")
    except SystemExit as e:
        if e.code is None:
            status = 0
        elif isinstance(e.code, int):
            status = e.code
        else:
            print(e.code, file=sys.stderr)
            status = 1
    except BaseException:
        traceback.print_exc()
        status = 1
    sys.stdout.flush()
    sys.stderr.flush()
    os._exit(status & 0xFF)


def main():
    # Only the request and reply channels: a descriptor the test program had open when
    # it started the server (a pipe, a pseudo-terminal) must not stay open here.
    os.closerange(3, os.sysconf("SC_OPEN_MAX"))
    requests = sys.stdin.buffer
    replies = os.fdopen(os.dup(1), "w")
    # What a script or its children print never reaches the reply channel.
    os.dup2(2, 1)
    loaded = set(sys.argv[1:])
    for name in sys.argv[1:]:
        try:
            importlib.import_module(name)
        except ImportError:
            # The script that needs it then fails in its own words.
            pass
    while True:
        fields = read_request(requests)
        if fields is None:
            return 0
        out, err, cwd, env, argv = fields[0], fields[1], fields[2], fields[3], fields[4:]
        load_libraries_of(argv[0], loaded)
        sys.stdout.flush()
        sys.stderr.flush()
        pid = os.fork()
        if pid == 0:
            run_child(out, err, cwd, env, argv)
        _, status = os.waitpid(pid, 0)
        code = os.WEXITSTATUS(status) if os.WIFEXITED(status) else -1
        replies.write(f"{code}\n")
        replies.flush()


if __name__ == "__main__":
    sys.exit(main())
