#!/usr/bin/env python3
"""Writes the browser page's own texts, taken from the game's catalogues, as a script:
window.SillvanePageTexts = {"ru": {"UI_TURN_PHONE": "...", ...}, "en": ..., "es": ..., "tr": ...}.

    tools/web/page_texts.py LOCALIZATION_DIR OUT.js [SCRIPT...]

Each SCRIPT given is copied after the texts (the build writes the page's sillvane_page.js so).

The page shows them outside the game (a second tab's notice, the hint on an upright phone), so
one catalogue stays the source of every text the player reads.
"""
import json
import os
import re
import sys

KEYS = ["UI_ALREADY_OPEN", "UI_TURN_PHONE"]
LANGUAGES = ["ru", "en", "es", "tr"]
ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\"}


def unquote(text):
    return re.sub(r'\\(.)', lambda m: ESCAPES.get(m.group(1), m.group(1)), text)


def read_po(path):
    """msgid -> msgstr of a catalogue, continuation lines joined."""
    entries, key, field = {}, None, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            m = re.match(r'^(msgid|msgstr) "(.*)"$', line)
            if m:
                field = m.group(1)
                if field == "msgid":
                    key = unquote(m.group(2))
                else:
                    entries[key] = unquote(m.group(2))
            elif line.startswith('"') and line.endswith('"') and key is not None:
                if field == "msgid":
                    key += unquote(line[1:-1])
                else:
                    entries[key] = entries.get(key, "") + unquote(line[1:-1])
    return entries


def main():
    folder, out, scripts = sys.argv[1], sys.argv[2], sys.argv[3:]
    texts = {}
    for lang in LANGUAGES:
        entries = read_po(os.path.join(folder, f"ui.{lang}.po"))
        missing = [k for k in KEYS if not entries.get(k)]
        if missing:
            print(f"page_texts: ui.{lang}.po lacks {', '.join(missing)}", file=sys.stderr)
            return 1
        texts[lang] = {k: entries[k] for k in KEYS}
    with open(out, "w", encoding="utf-8") as f:
        f.write("// Written by tools/web/page_texts.py from localization/*.po; do not edit.\n")
        f.write("window.SillvanePageTexts = " + json.dumps(texts, ensure_ascii=False, sort_keys=True) + ";\n")
        for script in scripts:
            with open(script, encoding="utf-8") as s:
                f.write(s.read())
    return 0


if __name__ == "__main__":
    sys.exit(main())
