# Helpers for the room's end-to-end scripts (sourced). Needs SILLVANE_BIN.
set -euo pipefail

: "${SILLVANE_BIN:?SILLVANE_BIN must point at the sillvane binary}"
export TZ=UTC SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/sillvane_e2e_XXXXXX")
trap 'rm -rf "$E2E_TMP"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# run_room DATA_DIR NOW SECONDS LOG [more options...]: a headless run without the splash.
run_room() {
  local dir=$1 now=$2 seconds=$3 log=$4
  shift 4
  "$SILLVANE_BIN" --headless --no-splash --now "$now" --seconds "$seconds" --data-dir "$dir" "$@" 2>"$log" ||
    fail "sillvane exited with $? (log: $(tail -n 5 "$log"))"
}

# save_value FILE SECTION KEY: the raw value text of one key ("" when absent).
save_value() {
  awk -v section="[$2]" -v key="$3" '
    /^\[/ { in_section = ($0 == section); next }
    in_section && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }
  ' "$1"
}

# expect_value FILE SECTION KEY EXPECTED
expect_value() {
  local got
  got=$(save_value "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "[$2] $3 is '$got', expected '$4'"
}

# count_lines LOG TEXT: lines of the log that contain TEXT.
count_lines() {
  grep -cF -- "$2" "$1" || true
}

# png_size FILE: "WIDTHxHEIGHT" read from the PNG header.
png_size() {
  local w h
  w=$(od -An -tu1 -j16 -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
  h=$(od -An -tu1 -j20 -N4 "$1" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
  echo "${w}x${h}"
}

# The menu button and the Care page's column, as click_node takes them.
MENU=UIOverlay/TopRightControls/MenuButton
CARE=UIOverlay/MainMenuOverlay/MenuPanel/MainVBox/Body/PageHost/CarePage/PageVBox

# ui_field DUMP NODE_NAME FIELD: a field of the first visible node whose path ends in NODE_NAME
# ("missing" when no such node is visible).
ui_field() {
  python3 - "$1" "$2" "$3" <<'PY'
import json, sys
nodes = json.load(open(sys.argv[1]))["nodes"]
hit = [n for n in nodes if n["path"].split("/")[-1] == sys.argv[2]]
v = hit[0][sys.argv[3]] if hit else "missing"
print(str(v).lower() if isinstance(v, bool) else v)
PY
}
expect_ui() {
  local got
  got=$(ui_field "$1" "$2" "$3")
  [ "$got" = "$4" ] || fail "$(basename "$1"): $2.$3 is '$got', expected '$4'"
}
