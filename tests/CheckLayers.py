#!/usr/bin/env python3
"""Keeps the folders in the order LAYERS gives.

Fails when a source, inline or test file includes a header of a folder on a later line of
LAYERS (or of a folder sharing its line), when a source folder is missing from
LAYERS, when a source file defines members of a class whose header sits in a
lower folder (the class would be split over two layers), or when a folder's
CMakeLists.txt names the target of such a folder or lists its DEPS out of the
order of LAYERS.
tests/<folder> follows the rule of <folder>. The test support serves every layer
and so sits low: tests/support (plain helpers, no Qt) follows the rule of
toolkit/core, tests/support/ui (Qt applications, widgets, scripted dialogs) that of
toolkit/ui. tests/fuzz and the fixture trees are not checked.

    CheckLayers.py <source dir>        check the tree
    CheckLayers.py --self-test         check the checker on small trees of its own
"""
import os
import re
import sys
import tempfile

# Includes not yet moved behind a hook, as "file: header". The list only shrinks.
ALLOWED = []

SOURCE_ROOTS = ("toolkit", "platform", "app")
SHARED_TEST_FOLDERS = ("tests/fuzz", "tests/support/qt_use_fixture")
# Test support folders and the layer whose rule each follows; the most specific first.
SUPPORT_RULES = (("tests/support/ui", "toolkit/ui"), ("tests/support", "toolkit/core"))
# Support folders that take no Qt header.
QT_FREE_SUPPORT = ("tests/support",)
QT_HEADER = re.compile(r"^(Q[A-Za-z]|Qt|qt)")
SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp", ".inl", ".ipp", ".tpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')


def read_layers(root):
    """Folder -> (line number, rank) from LAYERS; rank counts layers, lowest 0."""
    layers = {}
    rank = 0
    with open(os.path.join(root, "LAYERS"), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            for folder in line.split():
                if folder in layers:
                    raise SystemExit(f"LAYERS line {number}: {folder} is already on line {layers[folder][0]}")
                layers[folder] = (number, rank)
            rank += 1
    return layers


def within(folder, top):
    return folder == top or folder.startswith(top + "/")


def support_folder(path):
    """The support folder a file belongs to, or None."""
    folder = os.path.dirname(path)
    for support, _rule in SUPPORT_RULES:
        if within(folder, support):
            return support
    return None


def owner(path, layers):
    """The layer folder whose rule a file follows, '' for the shared test folders, None if unknown."""
    folder = os.path.dirname(path)
    if folder.startswith("tests/") or folder == "tests":
        for shared in SHARED_TEST_FOLDERS:
            if within(folder, shared):
                return ""
        for support, rule in SUPPORT_RULES:
            if within(folder, support):
                return rule if rule in layers else None
        # Test data and helpers below a test folder belong to that folder's layer.
        rest = folder[len("tests/"):]
        while rest:
            if rest in layers:
                return rest
            rest = os.path.dirname(rest)
        return None
    return folder if folder in layers else None


def source_files(root):
    for top in SOURCE_ROOTS + ("tests",):
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames[:] = sorted(d for d in dirnames if not d.startswith("."))
            for name in sorted(filenames):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(dirpath, name), root)


def resolve(root, path, header):
    """The included file relative to the root, or None for a system header."""
    beside = os.path.normpath(os.path.join(os.path.dirname(path), header))
    if os.path.isfile(os.path.join(root, beside)):
        return beside
    if os.path.isfile(os.path.join(root, header)):
        return os.path.normpath(header)
    return None


def describe(folder, layers):
    return f"{folder} (LAYERS line {layers[folder][0]})"


def check_includes(root, layers, problems):
    unknown = set()
    for path in source_files(root):
        mine = owner(path, layers)
        if mine is None:
            if not path.startswith("tests/"):
                unknown.add(os.path.dirname(path))
            continue
        if mine == "":
            continue
        plain_support = support_folder(path) in QT_FREE_SUPPORT
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for line in f:
                m = INCLUDE.match(line)
                if not m:
                    continue
                if plain_support and QT_HEADER.match(m.group(1)):
                    problems.append(f"{path} includes the Qt header {m.group(1)}: Qt helpers go in tests/support/ui")
                    continue
                target = resolve(root, path, m.group(1))
                if target is None:
                    continue
                theirs = owner(target, layers)
                if target.startswith("tests/") and not path.startswith("tests/"):
                    problems.append(f"{path} includes the test header {target}")
                    continue
                if theirs is None or theirs == "" or theirs == mine:
                    continue
                if layers[theirs][1] >= layers[mine][1] and f"{path}: {target}" not in ALLOWED:
                    side = "beside" if layers[theirs][1] == layers[mine][1] else "above"
                    problems.append(f"{path} includes {target}: {describe(theirs, layers)} is {side} "
                                    f"{describe(mine, layers)}")
    for folder in sorted(unknown):
        problems.append(f"{folder} holds sources but has no line in LAYERS")


CLASS = re.compile(r"^\s*(?:template\s*<[^>]*>\s*)?(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?(?:[A-Z_]+\s+)?"
                   r"([A-Za-z_]\w*)\b[^;]*$")
# A member defined outside its class: at the start of a line, the return type (if any)
# and then Class::member( , Class::~Class( or Class::operator...( .
MEMBER = re.compile(r"^(?:[\w:<>,*&]+[ \t*&]+)*?([A-Za-z_]\w*)(?:<[^<>;()]*>)?::"
                    r"(?:[A-Za-z_]\w*(?:<[^<>;()]*>)?::)*(~?[A-Za-z_]\w*|operator\W{1,3})\s*\(")


def check_split_classes(root, layers, problems):
    """A class lives in one folder: its header's; a higher folder that needs to add to it
    does so with free functions of its own (and a hook when the lower folder calls them)."""
    declared = {}
    files = list(source_files(root))
    for path in files:
        if not path.endswith((".h", ".hpp")) or owner(path, layers) in (None, ""):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for line in f:
                m = CLASS.match(line)
                if m:
                    declared.setdefault(m.group(1), set()).add(owner(path, layers))
    for path in files:
        if path.endswith((".h", ".hpp")):
            continue
        mine = owner(path, layers)
        if not mine:
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                if line[:1] in (" ", "\t", "#", "/", "}") or line.rstrip().endswith(";"):
                    continue
                m = MEMBER.match(line)
                if not m or m.group(1) not in declared:
                    continue
                folders = declared[m.group(1)]
                if mine in folders:
                    continue
                lower = [f for f in folders if layers[f][1] < layers[mine][1]]
                if lower and len(lower) == len(folders):
                    problems.append(f"{path}:{number} defines {m.group(1)}::{m.group(2)} of "
                                    f"{describe(sorted(lower)[0], layers)} in {describe(mine, layers)}")


def cmake_words(text):
    text = re.sub(r"#[^\n]*", "", text)
    return re.findall(r"[A-Za-z0-9_:.$<>-]+", text)


def check_targets(root, layers, problems):
    by_target = {folder.replace("/", "_"): folder for folder in layers}
    bases = [(folder, base) for folder in layers for base in (folder, "tests/" + folder)]
    bases += [(rule, support) for support, rule in SUPPORT_RULES if rule in layers]
    for folder, base in bases:
        lists = os.path.join(root, base, "CMakeLists.txt")
        if not os.path.isfile(lists):
            continue
        with open(lists, encoding="utf-8") as f:
            text = f.read()
        for call in re.finditer(r"\b(mivora_library|mivora_test|target_link_libraries)\s*\(([^)]*)\)", text):
            words = cmake_words(call.group(2))
            if call.group(1) == "target_link_libraries" and words:
                words = words[1:]  # the target being linked
            elif call.group(1) == "mivora_library" and words:
                words = words[1:]
            previous = None
            for word in words:
                m = re.fullmatch(r"(?:\$<LINK_ONLY:)?([A-Za-z0-9_]+)>?", word)
                name = m.group(1) if m else word
                theirs = by_target.get(name)
                if theirs is None or theirs == folder:
                    continue
                if layers[theirs][1] >= layers[folder][1]:
                    problems.append(f"{base}/CMakeLists.txt names {name}: {describe(theirs, layers)} "
                                    f"is not below {describe(folder, layers)}")
                elif call.group(1) == "mivora_library" and previous and layers[theirs][1] < layers[previous][1]:
                    problems.append(f"{base}/CMakeLists.txt lists {name} after {previous.replace('/', '_')}: "
                                    f"DEPS follow the order of LAYERS")
                if call.group(1) == "mivora_library":
                    previous = theirs


def check(root):
    layers = read_layers(root)
    problems = []
    check_includes(root, layers, problems)
    check_split_classes(root, layers, problems)
    check_targets(root, layers, problems)
    return problems


def self_test():
    """Small trees with one known fault each; the checker must name each, and pass the clean one."""
    def tree(d, files):
        for path, text in files.items():
            full = os.path.join(d, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        return d
    layers = "toolkit/core\ntoolkit/ui\napp/a app/b\napp/c\n"
    clean = {
        "LAYERS": layers,
        "toolkit/core/Low.h": "#pragma once\nclass CQV_Low {\npublic:\n    void Draw();\n};\n",
        "toolkit/core/Low.cpp": '#include "toolkit/core/Low.h"\nvoid CQV_Low::Draw() {}\n',
        "app/c/Uses.cpp": '#include "toolkit/core/Low.h"\nstatic void Draw(CQV_Low& low)\n{\n'
                          '    low.CQV_Low::Draw();\n}\nint CQV_LowCount(CQV_Low* low);\n',
        "app/a/A.h": '#include "toolkit/core/Low.h"\n#include <vector>\n',
        "app/c/C.cpp": '#include "app/a/A.h"\n#include "C.h"\n',
        "app/c/C.h": "#pragma once\n",
        "app/c/CMakeLists.txt": "mivora_library(app_c DEPS toolkit_core app_a PKG x)\n",
        "tests/app/c/C_test.cpp": '#include "app/c/C.h"\n#include "tests/support/Helper.h"\n'
                                  '#include "tests/support/ui/TestApp.h"\n',
        "tests/support/Helper.h": '#include "toolkit/core/Low.h"\n#include <vector>\n',
        "tests/support/CMakeLists.txt": "target_link_libraries(support PUBLIC toolkit_core)\n",
        "tests/support/ui/TestApp.h": '#include <QApplication>\n#include "toolkit/ui/Button.h"\n'
                                      '#include "tests/support/Helper.h"\n',
        "tests/support/ui/CMakeLists.txt": "target_link_libraries(support_ui INTERFACE support toolkit_ui)\n",
        "toolkit/ui/Button.h": '#include "toolkit/core/Low.h"\n',
    }
    cases = [
        ("clean tree", {}, None),
        ("upward include", {"app/a/A.cpp": '#include "app/c/C.h"\n'}, "app/a/A.cpp includes app/c/C.h"),
        ("include beside", {"app/a/B.cpp": '#include "app/b/B.h"\n', "app/b/B.h": ""}, "is beside"),
        ("test reaches up", {"tests/app/a/A_test.cpp": '#include "app/c/C.h"\n'}, "tests/app/a/A_test.cpp"),
        ("folder not in LAYERS", {"app/d/D.cpp": ""}, "app/d holds sources"),
        ("upward DEPS", {"app/a/CMakeLists.txt": "mivora_library(app_a DEPS app_c)\n"}, "names app_c"),
        ("link-only upward", {"app/a/CMakeLists.txt": 'target_link_libraries(app_a INTERFACE "$<LINK_ONLY:app_c>")\n'},
         "names app_c"),
        ("DEPS out of order", {"app/c/CMakeLists.txt": "mivora_library(app_c DEPS app_a toolkit_core)\n"},
         "DEPS follow the order"),
        ("source includes a test header", {"app/c/D.cpp": '#include "tests/support/Helper.h"\n'}, "test header"),
        ("low source includes a test header", {"toolkit/core/D.cpp": '#include "tests/support/Helper.h"\n'},
         "toolkit/core/D.cpp includes the test header"),
        ("plain support reaches up", {"tests/support/Doc.h": '#include "app/a/A.h"\n'},
         "tests/support/Doc.h includes app/a/A.h"),
        ("plain support takes Qt", {"tests/support/Pace.h": '#include <QTimer>\n'}, "Qt header QTimer"),
        ("ui support reaches up", {"tests/support/ui/Work.h": '#include "app/c/C.h"\n'},
         "tests/support/ui/Work.h includes app/c/C.h"),
        ("low test takes ui support", {"tests/toolkit/core/Low_test.cpp": '#include "tests/support/ui/TestApp.h"\n'},
         "tests/toolkit/core/Low_test.cpp includes tests/support/ui/TestApp.h"),
        ("support links up", {"tests/support/ui/CMakeLists.txt": "target_link_libraries(support_ui INTERFACE app_a)\n"},
         "tests/support/ui/CMakeLists.txt names app_a"),
        ("inline file reaches up", {"app/a/A.inl": '#include "app/c/C.h"\n'}, "app/a/A.inl includes app/c/C.h"),
        ("template file reaches up", {"app/a/A.ipp": '#include "app/c/C.h"\n'}, "app/a/A.ipp includes app/c/C.h"),
        ("template body reaches up", {"app/a/A.tpp": '#include "app/c/C.h"\n'}, "app/a/A.tpp includes app/c/C.h"),
        ("class split over two layers", {"app/c/LowDraw.cpp": '#include "toolkit/core/Low.h"\n'
                                                            'void CQV_Low::Draw()\n{\n}\n'},
         "app/c/LowDraw.cpp:2 defines CQV_Low::Draw of toolkit/core"),
        ("split member returning a nested type", {"tests/app/a/Low_test.cpp": 'const CQV_Low::Item* CQV_Low::First() const\n'},
         "defines CQV_Low::First"),
        ("test inline file reaches up", {"tests/app/a/A_test.inl": '#include "app/c/C.h"\n'},
         "tests/app/a/A_test.inl includes"),
    ]
    failed = 0
    for name, extra, expected in cases:
        files = dict(clean)
        files.update(extra)
        with tempfile.TemporaryDirectory(prefix="mivora-layers-") as d:
            problems = check(tree(d, files))
        if expected is None:
            ok = not problems
        else:
            ok = any(expected in p for p in problems)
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
    problems = check(sys.argv[1])
    if problems:
        print("Folders out of the order LAYERS gives:")
        for p in problems:
            print("  " + p)
        print("Move what the lower folder needs below it, or let the higher folder install a hook.")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
