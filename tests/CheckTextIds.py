#!/usr/bin/env python3
"""Fails when a numbered text the program can show has no English text.

Numbered texts reach the screen through the calls that take a text id, through
constants and tables named for texts, and through the layouts and the menu
bar. Each form is read here; an id found without an entry in
resources/strings/en.strings (or whose entry is the bare number) is reported.

Run by ctest: CheckTextIds.py <source dir>
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
FOLDERS = ["app", "toolkit", "platform"]

# Text ids live in these bands; other numbers in the same calls are counts,
# flags or sizes.
BANDS = [(1000, 1499), (2000, 2199), (3000, 3299), (4000, 4099), (10000, 10599), (11000, 11199)]

# Calls whose numeric arguments (in a band) are text ids.
CALLS = [
    "LoadString", "LoadLocalized", "QV_LoadStringToBuffer", "Mivo_ShowMessageBoxId", "Mivo_MessageBoxId",
    "ShowCommandMessage", "NewUndoAction", "SetStatusId", "SetStatusText", "SetTextId", "SetWindowTextId",
    "SetItemTextId", "AddStringId", "CreateWithTextId", "SetMessageId", "SetExtraTextId", "AddPaneTab",
    "OpenServiceAddress", "PrepareDrag", "step", "CQV_String", "CQV_CFString", "ShowTextIdMessage",
    "SetTitleId", "WorkerStatusText", "strName",
]

# Tables of rows (name -> 0-based column of the text id in each row).
ROW_TABLES = {
    r"kList\w*": 1,
    "items": 1,
    "kToolRows": 1,
    "kCutterErrorTexts": 1,
    "kStatusTexts": 1,
    "kLanguageItems": 1,
    "kMatCtlBladeModes": 0,
    "kMatCtlPenModes": 0,
    "kMaterialRows": 1,
    "kSilhouetteMaterials": 1,
    "kCameoMaterials": 1,
}

NAMED = re.compile(
    r"\b(k\w*(?:Text|Title|Label|Msg|Message|Caption|Status|Word)s?\w*)\s*(?:\[\d*\])*\s*=\s*(\{[^;]*?\}|[0-9]+)",
    re.S,
)
# Other forms: a text built from an id, an id list walked in a loop, the row of
# a cut-settings pane, and every unsigned long constant (the type of text ids).
FORMS = [
    re.compile(r"\bCQV_String\s+\w+\s*\(([^)]*)\)"),
    re.compile(r"\bfor\s*\(\s*unsigned long\s+\w+\s*:\s*\{([^}]*)\}"),
    re.compile(r"\bCutSettingsPaneRow\s+\w+\s*\{[^,]*,[^,]*,([^}]*)\}"),
    re.compile(r"\bconstexpr\s+unsigned\s+long\s+k\w+\s*=\s*([0-9]+)"),
    re.compile(r"\bQV_TEXT_\w+\s*=\s*([0-9]+)"),
]
NUMBER = re.compile(r"(?<![\w.])([0-9]{4,5})(?:[uUlL]{0,3})(?![\w.])")


def in_band(n):
    return any(lo <= n <= hi for lo, hi in BANDS)


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    text = re.sub(r"//[^\n]*", "", text)
    # String literals hold no ids; blank them so that "2000/svg" reads as nothing.
    return re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)


def balanced(text, start, open_ch="(", close_ch=")"):
    depth = 0
    for i in range(start, len(text)):
        if text[i] == open_ch:
            depth += 1
        elif text[i] == close_ch:
            depth -= 1
            if depth == 0:
                return text[start + 1 : i]
    return ""


def rows(body):
    out = []
    depth = 0
    start = None
    for i, ch in enumerate(body):
        if ch == "{":
            depth += 1
            if depth == 1:
                start = i
        elif ch == "}":
            if depth == 1 and start is not None:
                out.append(body[start + 1 : i])
            depth -= 1
    return out


def line_of(text, pos):
    return text.count("\n", 0, pos) + 1


def scan_source(path, found):
    text = strip_comments(path.read_text(encoding="utf-8", errors="replace"))
    rel = path.relative_to(ROOT)
    call = re.compile(r"(?<![\w])(?:" + "|".join(CALLS) + r")\s*\(")
    for m in call.finditer(text):
        args = balanced(text, m.end() - 1)
        for n in NUMBER.findall(args):
            if in_band(int(n)):
                found.setdefault(int(n), f"{rel}:{line_of(text, m.start())}")
    for m in NAMED.finditer(text):
        for n in NUMBER.findall(m.group(2)):
            if in_band(int(n)):
                found.setdefault(int(n), f"{rel}:{line_of(text, m.start())}")
    for form in FORMS:
        for m in form.finditer(text):
            for n in NUMBER.findall(m.group(1)):
                if in_band(int(n)):
                    found.setdefault(int(n), f"{rel}:{line_of(text, m.start())}")
    for name, column in ROW_TABLES.items():
        for m in re.finditer(r"\b" + name + r"\b[^=;{]*=\s*\{", text):
            body = balanced(text, m.end() - 1, "{", "}")
            for row in rows(body):
                cells = [c.strip() for c in row.split(",")]
                cell = NUMBER.fullmatch(cells[column]) if column < len(cells) else None
                if cell and in_band(int(cell.group(1))):
                    found.setdefault(int(cell.group(1)), f"{rel}:{line_of(text, m.start())}")


def scan_layout(path, found, bare):
    text = path.read_text(encoding="utf-8", errors="replace")
    rel = path.relative_to(ROOT)
    for m in re.finditer(r"<string(?![^>]*notr)[^>]*>\s*([0-9]{4,5})\s*</string>", text):
        bare.append(f"{rel}:{line_of(text, m.start())}: a layout shows the bare number {m.group(1)}")
    for m in re.finditer(r'\btextId="([0-9]+)"', text):
        found.setdefault(int(m.group(1)), f"{rel}:{line_of(text, m.start())}")


# The cut flow's boxes take their words from the language file: a title or text
# written into the call as an English literal cannot be translated and is reported.
CUT_FLOW_FILES = [
    "app/ui/cut/CQV_MivoCutUI*.cpp",
    "app/ui/cutter/CQV_MivoProgressDialog.cpp",
    "app/ui/CQV_MivoWorkspaceCut*.cpp",
    "app/ui/cut/CQV_MivoCutSettings2DovrelKarto.cpp",
    "app/ui/cutter/Mivo_KartoDeviceWork.cpp",
    "app/ui/cut/CQV_MivoCutFlowDialogs.cpp",
]
LITERAL_BOX = re.compile(r"\b(Mivo_MessageBox|Mivo_ShowMessageBox)\s*\(")
ENGLISH = re.compile(r'"[^"\\\n]*[A-Za-z]{2}[^"\\\n]*"')


def scan_cut_flow_literals(path, problems):
    raw = path.read_text(encoding="utf-8", errors="replace")
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), raw, flags=re.S)
    text = re.sub(r"//[^\n]*", "", text)
    rel = path.relative_to(ROOT)
    for m in LITERAL_BOX.finditer(text):
        args = balanced(text, m.end() - 1)
        if ENGLISH.search(args):
            problems.append(f"{rel}:{line_of(text, m.start())}: a cut-flow box has English words in code; "
                            "give them a text id in the language file")


def load_table(path):
    table = {}
    for line in path.read_text(encoding="utf-8").splitlines():
        m = re.match(r'\s*"([^"]+)"\s*=\s*"((?:\\.|[^"\\])*)"\s*;', line)
        if m:
            table[m.group(1)] = m.group(2)
    return table


def main():
    found = {}
    problems = []
    for folder in FOLDERS:
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix in (".cpp", ".h"):
                scan_source(path, found)
    for path in sorted((ROOT / "resources").rglob("*.ui")):
        scan_layout(path, found, problems)
    for path in sorted((ROOT / "resources" / "menus").rglob("*.xml")):
        scan_layout(path, found, problems)
    for pattern in CUT_FLOW_FILES:
        for path in sorted(ROOT.glob(pattern)):
            scan_cut_flow_literals(path, problems)
    table = load_table(ROOT / "resources" / "strings" / "en.strings")
    for n in sorted(found):
        text = table.get(str(n))
        if text is None:
            problems.append(f"{found[n]}: text id {n} has no English text")
        elif not text.strip() or text.strip() == str(n):
            problems.append(f"{found[n]}: text id {n} has an empty text or only its number")
    for p in problems:
        print(p)
    print(f"{len(found)} text ids used, {len(problems)} without words")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
