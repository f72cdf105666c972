#!/usr/bin/env python3
"""Adds the texts of the menu files to a translation source that lupdate made
from the layouts; lupdate does not read menu files.

    menu-texts.py <resources folder> <mivora_<lang>.ts>

A layout's menu file (ui/en/<Controller>.menus.xml) is translated in the context
of its controller, the main menu (menus/MainMenu.xml) in the context "MainMenu",
as the program looks them up. Items and submenus give their "text", top menus
their "title"; a context menu's "IDR_..." title names it and is no text.
A menu text the file already holds keeps its translation (lupdate marked it
vanished, as it found no layout with it); texts gone from the menus stay
vanished.
"""
import os
import sys
import xml.etree.ElementTree as ET
from xml.parsers import expat

MAIN_MENU_CONTEXT = "MainMenu"
VANISHED = ("vanished", "obsolete")


def menu_texts(path):
    """[(line, text)] of a menu file, in file order, each text once."""
    found = []
    seen = set()
    depth = 0
    parser = expat.ParserCreate()

    def start(name, attributes):
        nonlocal depth
        depth += 1
        text = attributes.get("text", "")
        if name == "menu" and depth == 2 and not text:
            text = attributes.get("title", "")
            if text.startswith("IDR_"):
                text = ""
        if text and text not in seen:
            seen.add(text)
            found.append((parser.CurrentLineNumber, text))

    def end(_name):
        nonlocal depth
        depth -= 1

    parser.StartElementHandler = start
    parser.EndElementHandler = end
    with open(path, "rb") as f:
        parser.ParseFile(f)
    return found


def menu_files(resources):
    """[(context, path)] of every menu file the program reads."""
    files = []
    layouts = os.path.join(resources, "ui", "en")
    if os.path.isdir(layouts):
        for name in sorted(os.listdir(layouts)):
            if name.endswith(".menus.xml"):
                files.append((name[: -len(".menus.xml")], os.path.join(layouts, name)))
    main = os.path.join(resources, "menus", "MainMenu.xml")
    if os.path.isfile(main):
        files.append((MAIN_MENU_CONTEXT, main))
    return files


def context_element(root, name):
    for context in root.findall("context"):
        if context.findtext("name") == name:
            return context
    context = ET.SubElement(root, "context")
    ET.SubElement(context, "name").text = name
    return context


def add_text(context, location, line, text):
    for message in context.findall("message"):
        if message.findtext("source") != text:
            continue
        translation = message.find("translation")
        if translation is not None and translation.get("type") in VANISHED:
            del translation.attrib["type"]
            if not (translation.text or "").strip():
                translation.set("type", "unfinished")
        for old in message.findall("location"):
            if old.get("filename") == location:
                message.remove(old)
        message.insert(0, ET.Element("location", {"filename": location, "line": str(line)}))
        return
    message = ET.SubElement(context, "message")
    ET.SubElement(message, "location", {"filename": location, "line": str(line)})
    ET.SubElement(message, "source").text = text
    ET.SubElement(message, "translation", {"type": "unfinished"})


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    resources, ts = argv[1], argv[2]
    tree = ET.parse(ts)
    root = tree.getroot()
    folder = os.path.dirname(os.path.abspath(ts))
    for context_name, path in menu_files(resources):
        location = os.path.relpath(os.path.abspath(path), folder)
        context = context_element(root, context_name)
        for line, text in menu_texts(path):
            add_text(context, location, line, text)
    ET.indent(tree, space="    ")
    body = ET.tostring(root, encoding="unicode")
    temp = ts + ".tmp"
    with open(temp, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n' + body + "\n")
    os.replace(temp, ts)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
