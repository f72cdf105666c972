#!/usr/bin/env python3
"""Keeps Qt out of what the document model links.

Fails when one of the model's folder libraries links Qt, directly or through any
target it links: the build writes each target with its direct link libraries
(cmake/LinkGraph.cmake), and this follows them to the end.

    CheckModelLinks.py <link graph file>    check the build's graph
    CheckModelLinks.py --self-test          check the checker on small graphs of its own
"""
import re
import sys

MODEL_TARGETS = ("app_geometry", "app_records", "app_document", "app_operations")
# Qt's CMake targets, and its libraries when a target names one by path or flag.
QT = re.compile(r"^Qt[56]?::|(^|/)(lib)?Qt[56][A-Za-z]*(\.so|\.a|$)|^-lQt[56]")


def read_graph(text):
    """Target -> its direct link libraries, from lines "target<TAB>lib lib"."""
    graph = {}
    for line in text.splitlines():
        if not line.strip():
            continue
        target, _, deps = line.partition("\t")
        graph[target.strip()] = deps.split()
    return graph


def qt_path(graph, start):
    """The chain of targets from start to the first Qt it links, or None."""
    seen = {start}
    stack = [(start, [start])]
    while stack:
        target, path = stack.pop()
        for dep in graph.get(target, []):
            if QT.search(dep):
                return path + [dep]
            if dep not in seen:
                seen.add(dep)
                stack.append((dep, path + [dep]))
    return None


def check(graph):
    problems = []
    for target in MODEL_TARGETS:
        if target not in graph:
            problems.append(f"{target} is missing from the link graph")
            continue
        path = qt_path(graph, target)
        if path:
            problems.append(f"{target} links Qt: {' -> '.join(path)}")
    return problems


def self_test():
    clean = ("toolkit_core\tspdlog\n"
             "toolkit_ui\ttoolkit_core Qt6::Widgets\n"
             "app_geometry\ttoolkit_core\n"
             "app_records\ttoolkit_core\n"
             "app_document\tapp_geometry app_records\n"
             "app_operations\tapp_document\n"
             "app_ui\tapp_operations toolkit_ui\n")
    cases = [
        ("clean graph", clean, None),
        ("direct Qt", clean + "app_geometry\ttoolkit_core Qt6::Core\n", "app_geometry links Qt"),
        ("Qt through another target", clean.replace("app_records\ttoolkit_core\n",
                                                    "app_records\ttoolkit_core toolkit_ui\n"),
         "app_records links Qt: app_records -> toolkit_ui -> Qt6::Widgets"),
        ("Qt reached from above", clean.replace("app_records\ttoolkit_core\n",
                                                "app_records\ttoolkit_core toolkit_ui\n"),
         "app_document links Qt: app_document -> app_records -> toolkit_ui"),
        ("Qt by library path", clean + "app_operations\tapp_document /usr/lib/x86_64-linux-gnu/libQt6Gui.so.6\n",
         "app_operations links Qt"),
        ("model target missing", clean.replace("app_geometry\ttoolkit_core\n", ""), "app_geometry is missing"),
    ]
    failed = 0
    for name, text, expected in cases:
        problems = check(read_graph(text))
        ok = not problems if expected is None else any(expected in p for p in problems)
        if not ok:
            failed += 1
            print(f"self-test '{name}' failed: {problems}")
    return failed


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "--self-test":
        return 1 if self_test() else 0
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    with open(sys.argv[1], encoding="utf-8") as f:
        problems = check(read_graph(f.read()))
    if problems:
        print("The document model links Qt:")
        for p in problems:
            print("  " + p)
        print("Move the Qt part up to app/ui (or behind a hook the higher folder installs).")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
