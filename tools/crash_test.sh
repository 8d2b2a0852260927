#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments while it saves, and checks what is left on disk.
#
#   tools/crash_test.sh [KILLS] [SILLVANE_BIN]      (defaults: 300, build/sillvane)
#
# Each kill runs one scenario, in turn: watering, wiping the window, trimming, settings changes,
# the menu's close, midnight, the crumble (a plant dying at midnight) and the replant. A run
# starts from the scenario's save, plays its input script headless, and is killed after a random
# delay. Just before the kill the save is read (a complete file: renames are atomic); after the
# kill it is read again. Counted:
#   broken       the save after the kill is missing or does not read as a save file
#   rolled back  it is older ("updated_at") than the complete save seen just before the kill,
#                or than the save the run started from
# Both must be 0. Temporary files a kill left behind are counted too; the next start removes them.
set -uo pipefail

KILLS=${1:-300}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=${2:-$ROOT/build/sillvane}
[ -x "$BIN" ] || { echo "crash_test: no binary at $BIN" >&2; exit 2; }
export TZ=UTC SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

WORK=$(mktemp -d "${TMPDIR:-/tmp}/sillvane_crash_XXXXXX")
trap 'rm -rf "$WORK"' EXIT

MENU=UIOverlay/TopRightControls/MenuButton
PANEL=UIOverlay/MainMenuOverlay/MenuPanel/MainVBox
CARE=$PANEL/Body/PageHost/CarePage/PageVBox
SETTINGS=$PANEL/Body/PageHost/SettingsPage/PageVBox

# save_text NAME: the save a scenario starts from (a grown plant, in English, saved at 10:00 on
# 2026-07-13 local time of the --now each scenario runs at, so that every save of the run is newer).
save_text() {
  local dry=0 dead=false dust=0 phase=ADULT last_watered=2026-07-13 anim=-1 done_anim=false
  case $1 in
    wipe) dust=5 ;;
    crumble) dry=5 last_watered=2026-07-08 ;;
    replant) dead=true dry=6 phase=DEAD anim=194 done_anim=true ;;
  esac
  cat <<SAVE
[save]
schema_version=8

[game]
start_state_version=1
start_unix_time=1780358400
updated_at=1783936800.0
year_seed=424242

[plant]
current_lifecycle_id=1
planted_date="2026-06-02"
last_processed_date="2026-07-13"
last_watered_date="$last_watered"
decisions_by_date={"2026-07-13":$([ "$last_watered" = 2026-07-13 ] && echo 1 || echo 2)}
successful_growth_days=30
stage=$([ "$dead" = true ] && echo 0 || echo 11)
dry_days=$dry
is_dead=$dead
death_counted=$dead
is_sprouting=false
visual_growth_phase="$phase"
death_animation_day_index=$anim
death_animation_lifecycle_id=$([ "$dead" = true ] && echo 1 || echo -1)
death_animation_completed=$done_anim

[stats]
current_streak=30
best_streak=30
total_watered_days=30
plants_planted=1

[settings]
language="en"

[window_dust]
dust_level=$dust
last_processed_date="2026-07-14"
last_wiped_date=""
wiped_today=false
SAVE
}

# scenario NAME: prints "NOW SECONDS" and writes the input script to $WORK/script.txt.
scenario() {
  local s=$WORK/script.txt
  case $1 in
    water) printf '%s\n' "0.3 click_node $MENU" "0.6 click_node $CARE/CareActionsRow/WaterButton" "0.9 key ESCAPE" >"$s"
      echo "2026-07-14T10:00 1.5" ;;
    wipe) printf '%s\n' "0.3 click_node $MENU" "0.6 click_node $CARE/CareActionsRow/WipeWindowButton" "0.9 key ESCAPE" >"$s"
      echo "2026-07-14T10:00 1.5" ;;
    trim) printf '%s\n' "0.3 click_node $MENU" "0.6 click_node $CARE/TrimActionsRow/TrimButton" "0.9 key ESCAPE" >"$s"
      echo "2026-07-14T10:00 1.5" ;;
    settings) printf '%s\n' "0.3 click_node $MENU" "0.5 click_node $PANEL/Header/SettingsButton" \
      "0.7 click_node $SETTINGS/SETTINGS_MUTE_Row/MuteButton" "0.8 click_node $SETTINGS/SETTINGS_SHOW_CLOCK_Row/ShowClockCheckBox" \
      "0.9 click_node $SETTINGS/SETTINGS_MUTE_Row/MuteButton" "1.0 click_node $SETTINGS/SETTINGS_SHOW_CLOCK_Row/ShowClockCheckBox" \
      "1.1 key ESCAPE" >"$s"
      echo "2026-07-14T10:00 1.5" ;;
    menu_close) printf '%s\n' "0.2 click_node $MENU" "0.4 key ESCAPE" "0.6 click_node $MENU" "0.8 click_node $PANEL/Footer/CloseButton" \
      "1.0 click_node $MENU" "1.2 key ESCAPE" >"$s"
      echo "2026-07-14T10:00 1.5" ;;
    midnight) : >"$s"
      echo "2026-07-14T23:59:59 2.5" ;;
    crumble) : >"$s"
      echo "2026-07-14T23:59:59 3" ;;
    replant) # the button is below the fold: scroll to it first
      { echo "0.3 click_node $MENU"; for i in $(seq 12); do echo "0.5 wheel down 80 50"; done
        echo "0.6 click_node $CARE/ReplantSlot/ReplantButton"; echo "0.9 key ESCAPE"; } >"$s"
      echo "2026-07-14T10:00 1.5" ;;
  esac
}

# read_save FILE: "ok UPDATED_AT" when FILE reads as a save file, else "broken REASON".
read_save() {
  python3 - "$1" <<'PY'
import json, sys
try:
    text = open(sys.argv[1], encoding="utf-8").read()
except Exception as e:
    print("broken", type(e).__name__); sys.exit()
section, updated, sections = None, None, set()
for n, line in enumerate(text.split("\n"), 1):
    line = line.strip()
    if not line or line[0] in ";#":
        continue
    if line.startswith("[") and line.endswith("]"):
        section = line[1:-1]; sections.add(section); continue
    key, eq, value = line.partition("=")
    if not eq or section is None:
        print("broken line", n); sys.exit()
    try:
        v = json.loads(value)
    except ValueError:
        print("broken value line", n); sys.exit()
    if section == "game" and key == "updated_at":
        updated = v
need = {"save", "game", "plant", "stats", "settings", "window_dust"}
if not need <= sections or updated is None:
    print("broken incomplete"); sys.exit()
print("ok", int(updated))
PY
}

SCENARIOS=(water wipe trim settings menu_close midnight crumble replant)
broken=0
rolled_back=0
leftovers=0
declare -A per_scenario
for ((k = 0; k < KILLS; k++)); do
  name=${SCENARIOS[$((k % ${#SCENARIOS[@]}))]}
  data=$WORK/data
  rm -rf "$data"
  mkdir -p "$data"
  save_text "$name" >"$data/sillvane_save.cfg"
  read -r start_state start_time < <(read_save "$data/sillvane_save.cfg")
  read -r now seconds < <(scenario "$name")
  "$BIN" --headless --no-splash --now "$now" --seconds "$seconds" --data-dir "$data" \
    --input-script "$WORK/script.txt" >/dev/null 2>"$WORK/run.log" &
  game=$!
  # Somewhere in the run: start-up, the action, the close.
  sleep "$(python3 -c "import random; print(round(random.uniform(0.02, 1.6), 3))")"
  read -r before_state before_time < <(read_save "$data/sillvane_save.cfg")
  kill -9 "$game" 2>/dev/null
  wait "$game" 2>/dev/null
  read -r after_state after_time < <(read_save "$data/sillvane_save.cfg")
  verdict=ok
  if [ "$after_state" != ok ]; then
    verdict=broken
    broken=$((broken + 1))
    cp "$data/sillvane_save.cfg" "$WORK/../sillvane_crash_broken_$k.cfg" 2>/dev/null
  elif [ "$after_time" -lt "$start_time" ] || { [ "$before_state" = ok ] && [ "$after_time" -lt "$before_time" ]; }; then
    verdict=rolled_back
    rolled_back=$((rolled_back + 1))
  fi
  [ -n "$(ls "$data" | grep -F '.tmp')" ] && leftovers=$((leftovers + 1))
  per_scenario[$name]=$((${per_scenario[$name]:-0} + 1))
  [ "$verdict" = ok ] || echo "kill $k ($name): $verdict" >&2
done

for name in "${SCENARIOS[@]}"; do printf '%s=%s ' "$name" "${per_scenario[$name]:-0}"; done
echo
echo "kills: $KILLS  broken: $broken  rolled back: $rolled_back  temporary files left: $leftovers"
[ "$broken" = 0 ] && [ "$rolled_back" = 0 ]
