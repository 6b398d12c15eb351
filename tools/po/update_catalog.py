#!/usr/bin/env python3
"""Brings po/en.po up to date with the program's Japanese texts.

Every string literal with a Japanese character in the screen folders of src/
(the same rule as the catalog test in tests/format/catalog_test.cpp) becomes
an entry; English texts already written are kept, new entries get an empty
msgstr (the screen then shows the Japanese), and entries no text uses go.
Run from the top of the worktree: tools/po/update_catalog.py
"""
import glob
import re

FOLDERS = ["ui", "datadialog", "report", "plot", "settings", "shell"]
FILES = ["src/dataset/fit_messages.cpp", "src/platform/ports/printer.cpp",
         "src/platform/backend/sdl_backend.cpp"]
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
# Kana, kanji, full-width forms and half-width katakana.
JAPANESE = re.compile("[\u3000-\u9fff\uff00-\uffef]")
# Symbols that the report prints alone and that ASCII printers lack.
SYMBOLS = ["±"]


def texts():
    found = []
    paths = FILES + sorted(p for f in FOLDERS for p in glob.glob(f"src/{f}/**/*.cpp", recursive=True))
    for path in paths:
        for line in open(path, encoding="utf-8"):
            code = line.split("//")[0] if not re.search(r'"[^"]*//', line) else line
            for m in LITERAL.finditer(code):
                text = m.group(1)
                if (JAPANESE.search(text) or text in SYMBOLS) and text not in found:
                    found.append(text)
    return found


def read_po(path):
    """msgid -> (msgstr, the entry's "#." comment lines)."""
    entries = {}
    msgid = msgstr = None
    current = None
    notes = []
    for line in open(path, encoding="utf-8"):
        line = line.strip()
        if line.startswith("#."):
            notes.append(line)
        elif line.startswith("msgid "):
            if msgid is not None:
                entries[msgid] = (msgstr, entry_notes)
            msgid, msgstr, current = line[7:-1], "", "id"
            entry_notes, notes = notes, []
        elif line.startswith("msgstr "):
            msgstr, current = line[8:-1], "str"
        elif line.startswith('"') and current:
            if current == "id":
                msgid += line[1:-1]
            else:
                msgstr += line[1:-1]
    if msgid is not None:
        entries[msgid] = (msgstr, entry_notes)
    return entries


HEADER = '''# English texts of the TONARK screens, printed report and hard copy.
# msgid is the program's Japanese text (UTF-8); msgstr its English, no wider
# in display cells than the Japanese (tests/format/catalog_test.cpp), or
# than a "#. cells N" note says where the caller pads the text to N cells.
# A "#. framed" text is drawn between the column lines of a framed panel:
# its English keeps within the cells that the Japanese text fills, or within
# the cells L to R (from 0) that "#. framed L-R" names between the lines.
# An empty msgstr leaves the Japanese on the screen.
msgid ""
msgstr ""
"Project-Id-Version: tonark\\n"
"PO-Revision-Date: 2026-12-13 00:00+0000\\n"
"Last-Translator: TONARK team\\n"
"Language-Team: TONARK team\\n"
"MIME-Version: 1.0\\n"
"Content-Type: text/plain; charset=UTF-8\\n"
"Content-Transfer-Encoding: 8bit\\n"
"Language: en\\n"

'''


def main():
    try:
        old = read_po("po/en.po")
    except FileNotFoundError:
        old = {}
    with open("po/en.po", "w", encoding="utf-8") as out:
        out.write(HEADER)
        for text in texts():
            english, notes = old.get(text, ("", []))
            for note in notes:
                out.write(note + "\n")
            out.write(f'msgid "{text}"\nmsgstr "{english}"\n\n')


if __name__ == "__main__":
    main()
