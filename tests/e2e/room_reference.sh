# The room's reference runs: for a fixed list of moments, the save file written and the 1x
# screenshot must stay exactly as recorded. Any change to them is a change of behaviour.
# SILLVANE_REFERENCE_UPDATE=1 records them anew (look at what changed before committing).
source "$(dirname "$0")/../support/room_e2e.sh"

ref="$(dirname "$0")/reference"
update=${SILLVANE_REFERENCE_UPDATE:-0}

# name | starting save ("-" for a fresh start) | --now | seconds
# The fresh summer start begins from a file holding only a year seed: it is still a fresh start,
# and its weather and wind (drawn from that seed) repeat.
cases="
fresh_summer|fresh_seed_only.cfg|2026-07-14T12:00|1
winter_day|base_2026-07-14.cfg|2027-01-20T12:00|1
spring_day|base_2026-07-14.cfg|2027-04-10T12:00|1
summer_day|base_2026-07-14.cfg|2026-07-14T12:00|1
autumn_day|base_2026-07-14.cfg|2026-10-15T12:00|1
morning|base_2026-07-14.cfg|2026-07-15T06:30|1
sunset|base_2026-07-14.cfg|2026-07-15T17:30|1
evening|base_2026-07-14.cfg|2026-07-15T20:00|1
night|base_2026-07-14.cfg|2026-07-15T02:00|1
midnight_rollover|base_2026-07-14.cfg|2026-07-15T23:59:58|4
year_end|base_2026-07-14.cfg|2026-12-31T23:59:58|4
week_away_dies|base_2026-07-14.cfg|2026-07-22T10:00|1
adult_stage_8|adult8_2026-07-14.cfg|2026-07-14T15:00|1
adult_stage_8_next_day|adult8_2026-07-14.cfg|2026-07-15T09:30|1
"

# The fresh start draws a new year seed; everything else must repeat.
mask() { sed -e 's/^year_seed=.*/year_seed=X/' -e 's/^visual_seed=.*/visual_seed=X/' "$1"; }

failed=0
while IFS='|' read -r name start now seconds; do
  [ -n "$name" ] || continue
  dir="$E2E_TMP/$name"
  mkdir -p "$dir"
  [ "$start" = "-" ] || cp "$ref/$start" "$dir/sillvane_save.cfg"
  run_room "$dir" "$now" "$seconds" "$dir/log" --scale 1 --screenshot "$dir/shot.png"
  if [ "$start" = "-" ]; then
    # The props and visitors of a day follow the drawn year seed, so a fresh start's picture is
    # compared with a restart from the save it wrote, at the same moment.
    mkdir -p "$dir/again"
    cp "$dir/sillvane_save.cfg" "$dir/again/"
    run_room "$dir/again" "$now" "$seconds" "$dir/again/log" --scale 1 --screenshot "$dir/again/shot.png"
    cmp -s "$dir/shot.png" "$dir/again/shot.png" || { echo "FAIL: $name: a restart shows another room" >&2; failed=1; }
  fi
  if [ "$update" = 1 ]; then
    mask "$dir/sillvane_save.cfg" > "$ref/$name.cfg"
    [ "$start" = "-" ] || cp "$dir/shot.png" "$ref/$name.png"
    continue
  fi
  if ! mask "$dir/sillvane_save.cfg" | diff -u "$ref/$name.cfg" - >&2; then
    echo "FAIL: $name: save file differs" >&2
    failed=1
  fi
  if [ "$start" != "-" ] && ! cmp -s "$dir/shot.png" "$ref/$name.png"; then
    echo "FAIL: $name: screenshot differs" >&2
    failed=1
  fi
done <<< "$cases"
[ "$failed" = 0 ] || exit 1
echo "room_reference: ok"
