#!/usr/bin/env python3
"""The translators' template, localization/ui.pot, from the game's one list of text keys.

    tools/i18n/make_pot.py            write localization/ui.pot
    tools/i18n/make_pot.py --merge    write it and merge it into the four catalogues (msgmerge)
    tools/i18n/make_pot.py --check    change nothing; fail when a key the code uses is not in the
                                      list or the template, the template is behind the list, or
                                      a catalogue lacks a key (msgcmp)

Each entry's msgid is the key the game looks up (the catalogues keep that format); the English
text from ui.en.po and the list's note stand in its comments, and the files that use the key in
its reference. References name files, not lines, so that moving code does not churn the
catalogues.
"""
import argparse
import os
import re
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
KEY_LIST = "src/game/localization/ui_keys.def"
TEMPLATE = "localization/ui.pot"
LOCALES = ("ru", "en", "es", "tr")
# Text keys are upper snake case with an area prefix; a quoted literal of that shape in the code
# is a key the game looks up.
KEY_LITERAL = re.compile(r'"((?:CARE|STATS?|SETTINGS|INFO|PAGE|UI|TOPIARY|AUDIO_MUSIC|JOURNAL)_[A-Z0-9_]+)"')
# Literals of that shape that are no text: the lighting role of the developer panel's layer, and
# the Info page's label node for INFO_GAME_AUTHOR.
NOT_TEXT_KEYS = {"UI_DEBUG", "INFO_AUTHOR"}
SOURCE_FOLDERS = ("src", "ui", "web")
SOURCE_ENDINGS = (".cpp", ".h", ".json", ".js", ".html")


def read(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return f.read()


def key_list():
    """[(key, note)] in the list's order."""
    entries = []
    for n, line in enumerate(read(KEY_LIST).splitlines(), 1):
        line = line.strip()
        if not line or line.startswith("//"):
            continue
        m = re.fullmatch(r'SV_UI_KEY\(([A-Z][A-Z0-9_]*),\s*"((?:[^"\\]|\\.)*)"\)', line)
        if not m:
            sys.exit(f"{KEY_LIST}:{n}: not SV_UI_KEY(KEY, \"note\"): {line}")
        entries.append((m.group(1), m.group(2).replace('\\"', '"').replace("\\\\", "\\")))
    seen = set()
    for key, _ in entries:
        if key in seen:
            sys.exit(f"{KEY_LIST}: {key} is listed twice")
        seen.add(key)
    return entries


def unquote(pieces):
    return "".join(_unescape(p) for p in pieces)


def _unescape(s):
    out, i = [], 0
    while i < len(s):
        c = s[i]
        if c == "\\" and i + 1 < len(s):
            i += 1
            out.append({"n": "\n", "t": "\t", "r": "\r", '"': '"', "\\": "\\"}.get(s[i], "\\" + s[i]))
        else:
            out.append(c)
        i += 1
    return "".join(out)


def po_entries(text):
    """{msgid: msgstr} of the translated, non-obsolete, non-fuzzy entries of a PO text."""
    entries, field, cur, fuzzy = {}, None, {}, False

    def finish():
        nonlocal cur, field, fuzzy
        if "msgid" in cur and "msgstr" in cur and cur["msgid"] and not fuzzy:
            entries[unquote(cur["msgid"])] = unquote(cur["msgstr"])
        cur, field, fuzzy = {}, None, False

    for line in text.splitlines():
        line = line.strip()
        if not line:
            finish()
        elif line.startswith("#"):
            if field == "msgstr":
                finish()
            if line.startswith("#,") and "fuzzy" in line:
                fuzzy = True
        elif line.startswith('"') and field:
            cur[field].append(line[1:-1])
        else:
            m = re.match(r'(msgctxt|msgid|msgstr)\s+"(.*)"$', line)
            if m:
                if m.group(1) != "msgstr" and field == "msgstr":
                    finish()
                field = m.group(1)
                cur[field] = [m.group(2)]
    finish()
    return entries


def quote(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace("\t", "\\t") + '"'


def key_uses():
    """{key: sorted files} for every key-shaped literal in the game's sources."""
    uses = {}
    for folder in SOURCE_FOLDERS:
        for base, dirs, files in os.walk(os.path.join(ROOT, folder)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                path = os.path.relpath(os.path.join(base, name), ROOT).replace(os.sep, "/")
                with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
                    for key in KEY_LITERAL.findall(f.read()):
                        if key not in NOT_TEXT_KEYS:
                            uses.setdefault(key, set()).add(path)
    return {k: sorted(v) for k, v in uses.items()}


def project_version():
    m = re.search(r"project\(sillvane VERSION ([0-9.]+)", read("CMakeLists.txt"))
    return m.group(1) if m else "0"


def template(keys, english, uses):
    out = [
        "# Sillvane interface texts: the template for a new language (see the README, \"Translating\").",
        "# The msgid is the key the game looks up; the English text is in the comment above it.",
        "# Words in braces, such as {version}, are filled in by the game: keep them as they are.",
        f"# Generated by tools/i18n/make_pot.py from {KEY_LIST} and ui.en.po: run `make pot`.",
        "#",
        "#, fuzzy",
        'msgid ""',
        'msgstr ""',
        f'"Project-Id-Version: Sillvane {project_version()}\\n"',
        '"PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\\n"',
        '"Last-Translator: FULL NAME <EMAIL@ADDRESS>\\n"',
        '"Language-Team: LANGUAGE <LL@li.org>\\n"',
        '"Language: \\n"',
        '"MIME-Version: 1.0\\n"',
        '"Content-Type: text/plain; charset=UTF-8\\n"',
        '"Content-Transfer-Encoding: 8bit\\n"',
        '"Plural-Forms: nplurals=INTEGER; plural=EXPRESSION;\\n"',
    ]
    for key, note in keys:
        out.append("")
        out.append("#. English: " + quote(english[key]))
        if note:
            out.append("#. " + note)
        files = uses.get(key) or [KEY_LIST]
        out.append("#: " + " ".join(files))
        out.append("msgid " + quote(key))
        out.append('msgstr ""')
    return "\n".join(out) + "\n"


def build():
    keys = key_list()
    english = po_entries(read("localization/ui.en.po"))
    missing_english = [k for k, _ in keys if not english.get(k)]
    if missing_english:
        sys.exit("ui.en.po has no English text for: " + " ".join(missing_english) +
                 "\n(add `msgid \"KEY\"` / `msgstr \"the text\"` to localization/ui.en.po)")
    return keys, template(keys, english, key_uses())


def run(cmd):
    try:
        return subprocess.run(cmd, capture_output=True, text=True)
    except FileNotFoundError:
        sys.exit(f"{cmd[0]} is missing: it comes with Debian's gettext (tools/install_deps.sh test)")


def check():
    problems = []
    listed = [k for k, _ in key_list()]
    uses = key_uses()
    for key in sorted(set(uses) - set(listed)):
        problems.append(f"{key} (used in {', '.join(uses[key])}) is not in {KEY_LIST}")
    english = po_entries(read("localization/ui.en.po"))
    for key in listed:
        if not english.get(key):
            problems.append(f"ui.en.po has no English text for {key}")
    if not os.path.exists(os.path.join(ROOT, TEMPLATE)):
        problems.append(f"{TEMPLATE} is missing")
    else:
        in_template = [k for k in po_ids(read(TEMPLATE))]
        for key in sorted(set(uses) - set(in_template)):
            problems.append(f"{key} (used in {', '.join(uses[key])}) is not in {TEMPLATE}")
        if in_template != listed:
            gone = sorted(set(in_template) - set(listed))
            new = sorted(set(listed) - set(in_template))
            problems.append(f"{TEMPLATE} is behind {KEY_LIST} (new: {' '.join(new) or '-'}; gone: "
                            f"{' '.join(gone) or '-'}; or another order)")
        else:
            # The English texts and the notes as the list and ui.en.po give them now; the files
            # named in the references may drift until the next `make pot` without harm.
            stale = stale_entries(read(TEMPLATE), build_quietly())
            if stale:
                problems.append(f"{TEMPLATE} is out of date for {' '.join(stale)} (an English text or a note "
                                f"changed): run `make pot`")
        for locale in LOCALES:
            po = os.path.join(ROOT, f"localization/ui.{locale}.po")
            r = run(["msgcmp", po, os.path.join(ROOT, TEMPLATE)])
            if r.returncode != 0:
                problems.append(f"ui.{locale}.po lacks keys of the template (msgcmp):\n" + r.stderr.strip())
    if problems:
        print("\n".join("translations: " + p for p in problems), file=sys.stderr)
        print("translations: add the keys to the list, their English text to ui.en.po, run `make pot`, "
              "and translate what it added", file=sys.stderr)
        return 1
    print(f"translations: {len(listed)} keys; template and {len(LOCALES)} catalogues complete")
    return 0


def build_quietly():
    """The template build() would write, or None when ui.en.po lacks a text (reported apart)."""
    keys = key_list()
    english = po_entries(read("localization/ui.en.po"))
    if any(not english.get(k) for k, _ in keys):
        return None
    return template(keys, english, key_uses())


def stale_entries(current, wanted):
    """Keys whose entry in the current template differs from the wanted one, references aside."""
    if wanted is None:
        return []

    def entries(text):
        out = {}
        for block in text.split("\n\n"):
            lines = [l for l in block.splitlines() if not l.startswith("#:")]
            ids = [l for l in lines if l.startswith("msgid ")]
            out[ids[0] if ids else ""] = lines
        return out

    have, want = entries(current), entries(wanted)
    # The header (the version in it) is left to the next `make pot`.
    return [_unescape(k[7:-1]) for k in want if k != 'msgid ""' and k in have and have[k] != want[k]]


def po_ids(text):
    return [_unescape(m) for m in re.findall(r'^msgid "(.+)"$', text, re.M)]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--merge", action="store_true", help="also msgmerge the catalogues")
    parser.add_argument("--check", action="store_true", help="change nothing, report what is missing")
    args = parser.parse_args()
    if args.check:
        return check()
    _, text = build()
    with open(os.path.join(ROOT, TEMPLATE), "w", encoding="utf-8") as f:
        f.write(text)
    print(f"wrote {TEMPLATE}")
    if args.merge:
        for locale in LOCALES:
            po = os.path.join(ROOT, f"localization/ui.{locale}.po")
            r = run(["msgmerge", "--quiet", "--update", "--backup=none", "--no-wrap", "--no-fuzzy-matching",
                     po, os.path.join(ROOT, TEMPLATE)])
            if r.returncode != 0:
                sys.exit(f"msgmerge ui.{locale}.po: {r.stderr.strip()}")
            print(f"merged ui.{locale}.po")
    return 0


if __name__ == "__main__":
    sys.exit(main())
