#!/usr/bin/env python3
"""Runs scripts/update-translations.sh on a copy of the program's resources and
checks that every menu text reaches the translation source in the context the
program looks it up in, and that a translated menu text survives the next run
and is compiled (read back from the .qm with lconvert).

    MenuTextsCheck.py <source dir>
"""
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

LCONVERT = os.environ.get("LCONVERT", "/usr/lib/qt6/bin/lconvert")


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def messages(ts):
    """{(context, source): (translation text, type)} of a .ts file."""
    found = {}
    for context in ET.parse(ts).getroot().findall("context"):
        name = context.findtext("name")
        for message in context.findall("message"):
            translation = message.find("translation")
            found[(name, message.findtext("source"))] = (
                (translation.text or "") if translation is not None else "",
                translation.get("type") if translation is not None else None,
            )
    return found


def main(argv):
    source = os.path.abspath(argv[1])
    sys.path.insert(0, os.path.join(source, "scripts"))
    menu_texts = __import__("menu-texts")
    with tempfile.TemporaryDirectory() as tree:
        os.makedirs(os.path.join(tree, "scripts"))
        for script in ("update-translations.sh", "menu-texts.py"):
            shutil.copy(os.path.join(source, "scripts", script), os.path.join(tree, "scripts"))
        os.makedirs(os.path.join(tree, "resources", "ui"))
        shutil.copytree(os.path.join(source, "resources", "ui", "en"), os.path.join(tree, "resources", "ui", "en"))
        shutil.copytree(os.path.join(source, "resources", "menus"), os.path.join(tree, "resources", "menus"))
        run = ["bash", os.path.join(tree, "scripts", "update-translations.sh"), "de"]
        subprocess.run(run, check=True)
        ts = os.path.join(tree, "resources", "translations", "mivora_de.ts")

        wanted = []
        for context, path in menu_texts.menu_files(os.path.join(tree, "resources")):
            wanted += [(context, text) for _line, text in menu_texts.menu_texts(path)]
        if not any(context == "MainMenu" for context, _text in wanted):
            fail("the main menu gave no texts")
        if ("MainMenu", "File") not in wanted:
            fail("a top menu's title is a text")
        if any(text.startswith("IDR_") for _context, text in wanted):
            fail("a context menu's name was taken for a text")
        found = messages(ts)
        for key in wanted:
            if key not in found:
                fail("menu text missing from the translation source: %s / %s" % key)
            if found[key][1] in ("vanished", "obsolete"):
                fail("menu text marked gone: %s / %s" % key)

        # A translator's work on a menu text stays through the next run.
        tree_ts = ET.parse(ts)
        for context in tree_ts.getroot().findall("context"):
            if context.findtext("name") != "MainMenu":
                continue
            for message in context.findall("message"):
                if message.findtext("source") == "File":
                    translation = message.find("translation")
                    translation.attrib.pop("type", None)
                    translation.text = "Datei"
        tree_ts.write(ts, encoding="utf-8", xml_declaration=True)
        subprocess.run(run, check=True)
        after = messages(ts)
        if after.get(("MainMenu", "File")) != ("Datei", None):
            fail("the translation of a menu text was lost: %r" % (after.get(("MainMenu", "File")),))
        compiled = os.path.join(tree, "compiled.ts")
        qm = os.path.join(tree, "resources", "translations", "mivora_de.qm")
        subprocess.run([LCONVERT, "-i", qm, "-of", "ts", "-o", compiled], check=True)
        if messages(compiled).get(("MainMenu", "File"), ("",))[0] != "Datei":
            fail("the compiled translations lack the menu text")
        # A layout's own texts are still there.
        if not any(context == "CQVNS_ColorPickerWindowController" for context, _text in after):
            fail("the layouts' texts are gone")
    print("ok: %d menu texts" % len(wanted))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
