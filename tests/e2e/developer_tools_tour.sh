# A developer's tour of the debug panel (developer builds only): open the panel, step through ten
# developer days with Water and Dry, watch the sprout's short death once (stepping back and over the
# same day again does not replay it), replant from the Care page, preview two topiary shapes, force
# night, a storm, the cat and dust level 8. The saved plant, statistics and dust stay as they were.
# Screenshots go to the temporary folder only; set SILLVANE_E2E_SHOTS=DIR to keep a copy.
source "$(dirname "$0")/../support/room_e2e.sh"

data="$E2E_TMP/data"
mkdir -p "$data"
save="$data/sillvane_save.cfg"

# A release build ignores the developer flag: nothing to tour.
"$SILLVANE_BIN" --headless --no-splash --now 2026-07-14T12:00 --seconds 0.5 --data-dir "$data" \
  --set debug_mode=true 2>"$E2E_TMP/probe.log" || true
if ! grep -qF "Plant debug:" "$E2E_TMP/probe.log"; then
  echo "not a developer build: skipped"
  exit 0
fi

# The player's own save, written by a normal run first (the probe wrote only settings).
rm -f "$save"
run_room "$data" 2026-07-14T12:00 0.5 "$E2E_TMP/player.log"
# everything but the settings section, which the developer run may write
strip_settings() { awk '/^\[/ { keep = ($0 != "[settings]") } keep' "$1"; }
strip_settings "$save" >"$E2E_TMP/player_save.txt"
[ -s "$E2E_TMP/player_save.txt" ] || fail "the player's run wrote no plant"

P=UIOverlay/DebugPanel/Root/DebugScroll/ScrollContent
CARE=UIOverlay/MainMenuOverlay/MenuPanel/MainVBox/Body/PageHost/CarePage/PageVBox
S=$E2E_TMP/shots
mkdir -p "$S"
python3 - "$P" "$CARE" "$S" >"$E2E_TMP/tour.txt" <<'PY'
import sys
panel, care, shots = sys.argv[1:4]
t = 0.3
lines = []
def ev(text, gap=0.1):
    global t
    lines.append("%.2f %s" % (t, text))
    t += gap
def shot(name, wait=0.3):
    global t
    t += wait
    ev("screenshot %s/%s.png" % (shots, name))
ev("key F10", 0.3)
shot("01_panel")
# Days 1-4 watered, days 5-10 dry: the sixth dry day kills the sprout on entering day 11.
for day in range(10):
    if day == 3:
        # A wipe from the Care page on day 4; the panel covers the button, so it is hidden meanwhile.
        ev("key F10", 0.3)
        ev("click_node UIOverlay/TopRightControls/MenuButton", 0.8)
        ev("click_node %s/WindowActionsRow/WipeWindowButton" % care, 0.3)
        ev("key ESCAPE", 0.8)
        ev("key F10", 0.3)
    ev("click_node %s/CareButtons/%s" % (panel, "Water" if day < 4 else "Dry"))
    ev("key RIGHT")
    if day == 2:
        shot("02_day4_watered")
    if day == 7:
        shot("03_day9_dry")
shot("04_crumble", 0.2)
ev("dump_ui %s/crumble.json" % shots)
t += 1.0  # the sprout's short death is over and the day has moved on
ev("dump_ui %s/dead.json" % shots)
shot("05_dead")
ev("key LEFT", 0.3)
ev("key RIGHT", 0.5)
ev("click_node UIOverlay/TopRightControls/MenuButton", 0.8)
for _ in range(4):
    ev("wheel down 80 50", 0.05)
ev("click_node %s/ReplantSlot/ReplantButton" % care, 0.3)
ev("key ESCAPE", 0.8)
shot("06_replanted")
ev("click_node %s/LightingButtons/NITE" % panel)
shot("07_night")
ev("click_node %s/WeatherButtons/STORM" % panel)
shot("08_storm")
for _ in range(12):
    ev("wheel down 125 60", 0.05)
ev("dump_ui %s/scrolled.json" % shots)
ev("click_node %s/TopiaryPreview/Row1/Сердечко" % panel)
shot("09_heart")
ev("dump_ui %s/heart.json" % shots)
ev("click_node %s/TopiaryPreview/Row2/Собачка" % panel)
shot("10_dog")
ev("click_node %s/TopiaryPreview/Row1/AUTO" % panel)
for _ in range(12):
    ev("wheel down 125 60", 0.05)
ev("click_node %s/WindowDustDebug/Row2/Dust_7" % panel)
ev("click_node %s/WindowDustDebug/Row1/Dust_+" % panel)
shot("11_dust8")
for _ in range(20):
    ev("wheel down 125 60", 0.05)
ev("click_node %s/CatDebug/Row1/Cat_ON" % panel)
shot("12_cat", 0.5)
ev("dump_ui %s/final.json" % shots)
ev("quit")
print("\n".join(lines))
PY
end=$(awk 'END { print int($1) + 2 }' "$E2E_TMP/tour.txt")
run_room "$data" 2026-07-14T12:00 "$end" "$E2E_TMP/tour.log" --set debug_mode=true --scale 8 \
  --input-script "$E2E_TMP/tour.txt"
log=$E2E_TMP/tour.log

for n in 01_panel 02_day4_watered 03_day9_dry 04_crumble 05_dead 06_replanted 07_night 08_storm 09_heart 10_dog \
  11_dust8 12_cat; do
  [ "$(png_size "$S/$n.png")" = 1280x720 ] || fail "screenshot $n missing or of the wrong size"
done

# The days stepped and the decisions recorded.
for day in 2 3 4 5; do
  grep -qE "Plant debug: day=$day decision=[A-Z]+ dry_days=0 " "$log" || fail "day $day not reached without dryness"
done
grep -qE "Plant debug: day=10 decision=[A-Z]+ dry_days=5 stage=1 tint=5" "$log" || fail "day 10 is not five days dry"
grep -qF "Sillvane debug day set: Day 11/360" "$log" || fail "the death did not move on to day 11"
# One death, though the fatal step was taken twice.
[ "$(count_lines "$log" "PlantView: death animation started")" = 1 ] || fail "the death did not play exactly once"
grep -qF "PlantView: death animation started: date=2026-07-23 sprout flash" "$log" || fail "the sprout did not get the short death"

status() {
  python3 - "$1" <<'PY'
import json, sys
nodes = json.load(open(sys.argv[1]))["nodes"]
print("\n".join(n["text"] for n in nodes if n["path"].endswith("ScrollContent/Status") or
                n["path"].endswith("CatDebug/Status")))
PY
}
expect_status() {
  local text
  text=$(status "$1")
  grep -qxF -- "$2" <<<"$text" || fail "$(basename "$1"): no status line '$2'"
}
expect_status_re() {
  local text
  text=$(status "$1")
  grep -qxE -- "$2" <<<"$text" || fail "$(basename "$1"): no status line matching '$2'"
}
expect_status "$S/dead.json" "DATE SOURCE: DEBUG"
expect_status "$S/dead.json" "SAVE SOURCE: LOCAL"
expect_status "$S/dead.json" "PLATFORM: standalone"
expect_status_re "$S/dead.json" "NORMALIZED DAY IN MONTH: ([0-9]|[12][0-9])"
expect_status_re "$S/dead.json" "LANGUAGE: [a-z]{2}"
expect_status_re "$S/dead.json" "BRIDGE ATTACH: [0-9]+,[0-9]+"
expect_status_re "$S/dead.json" "BRIDGE PIXELS: [1-9][0-9]*"
expect_status "$S/dead.json" "LAST WIPE: 2026-07-17"
# A sprout dies in a short flash, not in the crumble: a second later nothing falls and the day is
# the dead one.
expect_status_re "$S/dead.json" "DEATH STATE: IDLE DAY: -?[0-9]+ PIXELS LEFT: 0 FALLING: 0"
expect_status "$S/dead.json" "DEATH ANIM: IDLE"
expect_status "$S/heart.json" "TOPIARY TEXTURE: assets/room/sillvane/plant/topiary/heart.png"
# July: summer trees without blossoms, no Christmas tree waiting.
expect_status "$S/dead.json" "BLOSSOMS: 0"
expect_status "$S/dead.json" "NEXT SEASONAL: -"
expect_status "$S/dead.json" "NEXT REGULAR: heart"
expect_status "$S/dead.json" "DEAD: YES BROKEN: YES"
expect_status "$S/dead.json" "WATERED: 4 MISSED: 6 LOST: 1"
# The replant lands on the developer day, not on the saved plant.
expect_status "$S/final.json" "DEAD: NO BROKEN: YES"
expect_status "$S/final.json" "SPROUT: YES AGE: 1"
expect_status "$S/final.json" "LIGHTING: NITE WEATHER: STORM"
expect_status "$S/final.json" "RAIN: YES"
expect_status_re "$S/final.json" "MOON: YES PHASE: [A-Za-z -]+ MOON DAY: ([1-9]|[12][0-9]|30)"
expect_status "$S/final.json" "TOPIARY TEXTURE: -"
# The Care page's wipe on developer day 4 is the timeline's, not the saved window's.
expect_status "$S/final.json" "LAST WIPE: 2026-07-17"
expect_status_re "$S/final.json" "SPROUT SEED: [0-9]+"
expect_status "$S/final.json" "DUST MODE: LOCK LEVEL: 8"
expect_status "$S/final.json" "BLOCK: YES WIPED TODAY: NO"
expect_status "$S/final.json" "CAT MODE: ON"
expect_status "$S/final.json" "CAT VISIBLE: YES"
expect_status "$S/final.json" "CAT LIGHT: REGISTERED"
expect_status "$S/final.json" "WIND LAYOUT: CROWN PROFILE"

# The player's plant, statistics and dust are byte for byte those of before.
strip_settings "$save" | cmp -s - "$E2E_TMP/player_save.txt" || fail "the developer run changed the saved plant"
[ "$(count_lines "$log" "ERROR")" = 0 ] || fail "errors in the log: $(grep ERROR "$log" | head -n 3)"

if [ -n "${SILLVANE_E2E_SHOTS:-}" ]; then
  mkdir -p "$SILLVANE_E2E_SHOTS"
  cp "$S"/*.png "$SILLVANE_E2E_SHOTS"/
fi
echo "developer tour: ok"
