# A window sleeps while nothing is due, and must still wake for everything that moves: a windowed
# run (the dummy video driver, real time) of each moving room, with screenshots a step or more
# apart that must differ, and the clock's text turning at the minute.
source "$(dirname "$0")/../support/room_e2e.sh"

rooms="$SILLVANE_SOURCE_DIR/tools/idle_rooms"
# name | save | --now | first shot | second shot (seconds of the run)
# clouds: cloudy and windless, a pixel every 3.5-9 s; smoke: the cup's steam at 3 frames a second;
# storm: rain steps every 0.18 s; drying: leaves falling from a plant three days without water.
cases="
clouds|clouds.cfg|2026-07-14T12:00|1.0|10.5
smoke|smoke.cfg|2026-07-15T12:00|1.0|1.5
storm|storm.cfg|2026-07-15T02:00|1.0|1.3
drying|drying.cfg|2026-07-17T12:00|1.0|6.0
"

window_run() {  # dir now seconds script
  "$SILLVANE_BIN" --no-splash --now "$2" --seconds "$3" --data-dir "$1" --input-script "$4" 2>"$1/log" ||
    fail "windowed run exited with $? (log: $(tail -n 5 "$1/log"))"
}

pids=()
while IFS='|' read -r name save now first second; do
  [ -n "$name" ] || continue
  dir="$E2E_TMP/$name"
  mkdir -p "$dir"
  cp "$rooms/$save" "$dir/sillvane_save.cfg"
  printf '%s screenshot %s/a.png\n%s screenshot %s/b.png\n' "$first" "$dir" "$second" "$dir" >"$dir/script"
  window_run "$dir" "$now" "$(echo "$second + 0.2" | bc)" "$dir/script" &
  pids+=($!)
done <<< "$cases"

# The clock: from 12:00:58 it shows 12:00, and 12:01 after the minute, with nothing else due.
clock="$E2E_TMP/clock"
mkdir -p "$clock"
cp "$rooms/fresh_clear.cfg" "$clock/sillvane_save.cfg"
printf '0.5 dump_ui %s/a.json\n3.5 dump_ui %s/b.json\n' "$clock" "$clock" >"$clock/script"
window_run "$clock" 2026-07-14T12:00:58 3.7 "$clock/script" &
pids+=($!)
for pid in "${pids[@]}"; do wait "$pid"; done

while IFS='|' read -r name save now first second; do
  [ -n "$name" ] || continue
  dir="$E2E_TMP/$name"
  [ -s "$dir/a.png" ] && [ -s "$dir/b.png" ] || fail "$name: no screenshots (log: $(tail -n 3 "$dir/log"))"
  cmp -s "$dir/a.png" "$dir/b.png" && fail "$name: nothing moved between $first s and $second s"
done <<< "$cases"

clock_text() { grep -o '"path": *"[^"]*ClockLabel"[^}]*' "$1" | grep -o '"text": *"[^"]*"' | sed 's/.*"\([^"]*\)"$/\1/'; }
[ "$(clock_text "$clock/a.json")" = "12:00" ] || fail "the clock showed '$(clock_text "$clock/a.json")' before the minute"
[ "$(clock_text "$clock/b.json")" = "12:01" ] || fail "the clock showed '$(clock_text "$clock/b.json")' after the minute"
echo "room_window_moves: ok"
