#!/usr/bin/env bash
# tools/i18n/make_pot.py on a copy of the tree: --check fails on each fault a translator or a
# developer can leave (a key the code uses but the list lacks, a template behind the list or
# ui.en.po, a catalogue that lacks a key or leaves it untranslated) and passes on the real tree;
# --merge adds a new key to every catalogue, keeps every translation, and a second run changes
# nothing.
set -u
src="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
bad() { echo "FAIL: $*"; fail=1; }

# fresh: a copy of what the tool reads, in $work/tree.
fresh() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/tools" "$work/tree/src/game"
  cp -r "$src/tools/i18n" "$work/tree/tools/"
  cp -r "$src/src/game/localization" "$work/tree/src/game/"
  cp -r "$src/localization" "$src/ui" "$src/web" "$src/CMakeLists.txt" "$work/tree/"
  # The code's key uses: the game's menu sources stand for the whole of src/.
  cp -r "$src/src/game/menu" "$src/src/game/save_notice" "$work/tree/src/game/"
}
tool() { python3 "$work/tree/tools/i18n/make_pot.py" "$@" >"$work/out" 2>"$work/err"; }
# Deletes KEY's entry (its comments too) from a catalogue.
drop_entry() {
  python3 - "$1" "$2" <<'EOF'
import sys
path, key = sys.argv[1], sys.argv[2]
blocks = open(path, encoding="utf-8").read().split("\n\n")
blocks = [b for b in blocks if f'msgid "{key}"' not in b.splitlines()]
open(path, "w", encoding="utf-8").write("\n\n".join(blocks))
EOF
}
# Sets KEY's msgstr in a catalogue.
set_text() {
  python3 - "$1" "$2" "$3" <<'EOF'
import re, sys
path, key, text = sys.argv[1:]
s = open(path, encoding="utf-8").read()
s, n = re.subn(r'(msgid "%s"\nmsgstr )"[^\n]*"' % key, lambda m: m.group(1) + '"' + text + '"', s)
assert n == 1, key
open(path, "w", encoding="utf-8").write(s)
EOF
}

fresh
tool --check || bad "the copy of the real tree fails --check: $(cat "$work/err")"

# ---- faults --check must catch ---------------------------------------------------------------
# name | how to break the copy | what the message must name
cases=(
  "key used, not listed|echo 'const char* k = \"CARE_FRESH_LINE\";' >>tree/src/game/menu/care_page.cpp|CARE_FRESH_LINE (used in src/game/menu/care_page.cpp) is not in"
  "listed, template behind|echo 'SV_UI_KEY(CARE_FRESH_LINE, \"\")' >>tree/src/game/localization/ui_keys.def && printf '\nmsgid \"CARE_FRESH_LINE\"\nmsgstr \"Fresh\"\n' >>tree/localization/ui.en.po|ui.pot is behind"
  "English changed, template stale|set_text tree/localization/ui.en.po PAGE_CARE 'Plant care'|out of date for PAGE_CARE"
  "catalogue lacks a key|drop_entry tree/localization/ui.es.po CARE_TRIM|ui.es.po lacks keys"
  "catalogue leaves a key untranslated|set_text tree/localization/ui.tr.po CARE_TRIM ''|ui.tr.po lacks keys"
  "listed key without English|echo 'SV_UI_KEY(CARE_FRESH_LINE, \"\")' >>tree/src/game/localization/ui_keys.def|ui.en.po has no English text for CARE_FRESH_LINE"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name how want <<<"$c"
  fresh
  (cd "$work" && eval "$how") || { bad "[$name] could not break the copy"; continue; }
  if tool --check; then
    bad "[$name] --check passed"
  else
    grep -qF -- "$want" "$work/err" || bad "[$name] the message does not say '$want': $(cat "$work/err")"
  fi
done

# ---- a new key through make pot --------------------------------------------------------------
fresh
echo 'SV_UI_KEY(CARE_FRESH_LINE, "A new line")' >>"$work/tree/src/game/localization/ui_keys.def"
printf '\nmsgid "CARE_FRESH_LINE"\nmsgstr "A fresh line"\n' >>"$work/tree/localization/ui.en.po"
tool --merge || bad "--merge with a new key failed: $(cat "$work/err")"
grep -A4 -F '#. English: "A fresh line"' "$work/tree/localization/ui.pot" | grep -qx 'msgid "CARE_FRESH_LINE"' ||
  bad "the template's entry lacks the English text"
for l in ru es tr; do
  grep -A1 -x 'msgid "CARE_FRESH_LINE"' "$work/tree/localization/ui.$l.po" | grep -qx 'msgstr ""' ||
    bad "ui.$l.po did not gain the new key, untranslated"
done
# Every translation survives the merge.
for l in ru en es tr; do
  TOOLS="$src/tools/i18n" python3 - "$src/localization/ui.$l.po" "$work/tree/localization/ui.$l.po" <<'EOF' ||
import os, sys
sys.path.insert(0, os.environ["TOOLS"])
import make_pot
before = make_pot.po_entries(open(sys.argv[1], encoding="utf-8").read())
after = make_pot.po_entries(open(sys.argv[2], encoding="utf-8").read())
lost = [k for k, v in before.items() if k and after.get(k) != v]
if lost:
    print("lost:", lost)
    sys.exit(1)
EOF
    bad "ui.$l.po lost a translation"
done
tool --check && bad "--check passed with three catalogues lacking the new key's text"
grep -q "ui.ru.po lacks keys" "$work/err" || bad "the untranslated new key is not reported for ui.ru.po"
for l in ru es tr; do set_text "$work/tree/localization/ui.$l.po" CARE_FRESH_LINE "x"; done
tool --check || bad "--check fails once the new key is translated: $(cat "$work/err")"
# A second run changes nothing.
(cd "$work/tree/localization" && md5sum ./*) >"$work/sums"
tool --merge || bad "the second --merge failed"
(cd "$work/tree/localization" && md5sum -c --quiet "$work/sums") >/dev/null 2>&1 || bad "the second --merge changed a file"

[ "$fail" -eq 0 ] && echo "make_pot: ok"
exit "$fail"
