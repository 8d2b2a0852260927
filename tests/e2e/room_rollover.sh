# A run across local midnight brings the room to the new date with a full day application; a run
# across 17:00 only changes the lighting phase.
source "$(dirname "$0")/../support/room_e2e.sh"

midnight="$E2E_TMP/midnight"
mkdir -p "$midnight"
log="$E2E_TMP/midnight.log"
run_room "$midnight" 2026-08-06T23:59:58 4 "$log"
[ "$(count_lines "$log" "Sillvane: real date changed from 2026-08-06 to 2026-08-07")" = 1 ] ||
  fail "real date change not logged"
[ "$(count_lines "$log" "Day 216/360 started:")" = 1 ] || fail "first day not applied once"
[ "$(count_lines "$log" "Day 217/360 started:")" -ge 1 ] || fail "new day not applied"
save="$midnight/sillvane_save.cfg"
# The plant and the dust were brought up to the new date while the game ran.
expect_value "$save" plant last_processed_date '"2026-08-06"'
expect_value "$save" window_dust last_processed_date '"2026-08-07"'
expect_value "$save" window_dust dust_level 1
expect_value "$save" stats total_missed_days 1

sunset="$E2E_TMP/sunset"
mkdir -p "$sunset"
log="$E2E_TMP/sunset.log"
run_room "$sunset" 2026-08-06T16:59:58 4 "$log"
days=$(grep -F "Day " "$log" | grep -F " started:" || true)
[ "$(echo "$days" | wc -l)" = 2 ] || fail "expected two day lines, got: $days"
echo "$days" | head -n 1 | grep -qF "Day 216/360 started: calendar=calendar_06.png, phase=DAY," || fail "first line: $days"
echo "$days" | tail -n 1 | grep -qF "Day 216/360 started: calendar=calendar_06.png, phase=SUNSET," || fail "second line: $days"
# Same day: the props of the two lines agree and no real-date processing happened.
[ "$(echo "$days" | sed 's/phase=[A-Z]*, //' | sort -u | wc -l)" = 1 ] || fail "the day's state changed: $days"
[ "$(count_lines "$log" "real date changed")" = 0 ] || fail "a real-date change was logged"
expect_value "$sunset/sillvane_save.cfg" stats total_missed_days 0
echo "room_rollover: ok"
