#!/usr/bin/env bash
# The command line: bad options exit 2 without writing anything; a short headless run writes a
# screenshot of canvas x scale.
set -u
bin="$(realpath "${SILLVANE_BIN:?SILLVANE_BIN not set}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0

png_size() {  # width and height from the IHDR chunk
  od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'
}

check_bad() {
  local dir="$work/bad$RANDOM"
  mkdir -p "$dir"
  (cd "$dir" && "$bin" --headless --frames 1 --data-dir "$dir/data" --screenshot "$dir/shot.png" "$@" \
      >"$dir/out" 2>"$dir/err")
  local rc=$?
  if [ "$rc" -ne 2 ]; then echo "FAIL: $* → exit $rc, expected 2"; fail=1; fi
  if [ -e "$dir/shot.png" ] || [ -e "$dir/data" ]; then echo "FAIL: $* wrote files"; fail=1; fi
  if ! head -n1 "$dir/err" | grep -q '^sillvane: '; then echo "FAIL: $* → no one-line error"; fail=1; fi
  if ! grep -q '^usage: ' "$dir/err"; then echo "FAIL: $* → no usage"; fail=1; fi
}

check_bad --now 2026-13-40
check_bad --frames abc
check_bad --scale 0
check_bad --seconds -1
check_bad --no-such-option
check_bad --seconds 1 --frames 2
printf '0.5 key F11\nlater key F11\n' >"$work/bad_script.txt"
check_bad --input-script "$work/bad_script.txt"
if ! grep -rq 'line 2' "$work"/bad*/err; then echo "FAIL: the bad script line is not named"; fail=1; fi
check_bad --input-script "$work/does_not_exist.txt"
check_bad --input-script "$work"

"$bin" --help >"$work/help" 2>&1 || { echo "FAIL: --help exit $?"; fail=1; }
grep -q -- '--screenshot' "$work/help" || { echo "FAIL: --help shows no usage"; fail=1; }

"$bin" --headless --no-splash --frames 3 --scale 2 --data-dir "$work/data" --screenshot "$work/shot.png" \
    2>"$work/run.err"
rc=$?
if [ "$rc" -ne 0 ]; then echo "FAIL: headless run exit $rc"; cat "$work/run.err"; fail=1; fi
if [ ! -s "$work/shot.png" ]; then
  echo "FAIL: no screenshot"
  fail=1
elif [ "$(png_size "$work/shot.png")" != "320 180" ]; then
  echo "FAIL: screenshot is $(png_size "$work/shot.png"), expected 320 180"
  fail=1
fi

"$bin" --headless --no-splash --frames 2 --data-dir "$work/data" --screenshot "$work/default.png" 2>/dev/null
[ "$(png_size "$work/default.png")" = "640 360" ] || { echo "FAIL: default headless scale is not 4"; fail=1; }

# Input-script screenshots happen at their time, before the run ends.
printf '# timed shot\n0.1 screenshot %s\n0.2 quit\n' "$work/timed.png" >"$work/script.txt"
"$bin" --headless --no-splash --seconds 10 --scale 1 --data-dir "$work/data" --input-script "$work/script.txt" \
    2>/dev/null || { echo "FAIL: scripted run exit $?"; fail=1; }
[ "$(png_size "$work/timed.png")" = "160 90" ] || { echo "FAIL: no timed screenshot"; fail=1; }

[ "$fail" -eq 0 ] && echo "cli_options: ok"
exit "$fail"
