# The menu's layout does not depend on drawing: the same rectangles before a screenshot and
# after it, at the default scale and at --scale 2 and 8 (text is measured for the scale it will
# be drawn at from the first frame on).
source "$(dirname "$0")/../support/room_e2e.sh"

for scale in default 2 8; do
  data="$E2E_TMP/data_$scale"
  mkdir -p "$data"
  cat >"$E2E_TMP/stable_$scale.txt" <<SCRIPT
0.3 click_node $MENU
1.0 dump_ui $E2E_TMP/before_$scale.json
1.1 screenshot $E2E_TMP/shot_$scale.png
1.2 dump_ui $E2E_TMP/after_$scale.json
SCRIPT
  extra=()
  [ "$scale" = default ] || extra=(--scale "$scale")
  run_room "$data" 2026-07-14T10:00 1.5 "$E2E_TMP/stable_$scale.log" --input-script "$E2E_TMP/stable_$scale.txt" "${extra[@]}"
  python3 - "$E2E_TMP/before_$scale.json" "$E2E_TMP/after_$scale.json" <<'PY' || fail "scale $scale: the rects moved after a screenshot"
import json, sys
before = {n["path"]: n["rect"] for n in json.load(open(sys.argv[1]))["nodes"]}
after = {n["path"]: n["rect"] for n in json.load(open(sys.argv[2]))["nodes"]}
moved = [(p, before.get(p), after.get(p)) for p in sorted(set(before) | set(after)) if before.get(p) != after.get(p)]
for m in moved[:10]: print("moved:", *m)
sys.exit(1 if moved or not before else 0)
PY
done
echo "menu layout stable: ok"
