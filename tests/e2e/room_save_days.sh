# The save file across restarts: a fresh one with every section, one day forward exactly, and a
# plant left alone for a week that dies while the game is closed and is counted once.
source "$(dirname "$0")/../support/room_e2e.sh"

data="$E2E_TMP/data"
mkdir -p "$data"
save="$data/sillvane_save.cfg"

run_room "$data" 2026-07-14T10:00 1 "$E2E_TMP/day1.log"
[ -f "$save" ] || fail "no save file in the empty data directory"
for section in save game plant stats settings platform window_dust; do
  grep -qx "\[$section\]" "$save" || fail "section [$section] missing"
done
expect_value "$save" save schema_version 8
expect_value "$save" game start_state_version 1
expect_value "$save" plant planted_date '"2026-07-14"'
expect_value "$save" plant last_processed_date '"2026-07-13"'
expect_value "$save" plant is_dead false
expect_value "$save" stats plants_planted 1
expect_value "$save" stats total_missed_days 0
expect_value "$save" settings language '"auto"'
expect_value "$save" platform save_source '"LOCAL"'
expect_value "$save" window_dust dust_level 0
seed=$(save_value "$save" game year_seed)
start=$(save_value "$save" game start_unix_time)

# The next day: plant, dust and statistics move forward by exactly one day.
run_room "$data" 2026-07-15T10:00 1 "$E2E_TMP/day2.log"
expect_value "$save" plant last_processed_date '"2026-07-14"'
expect_value "$save" plant dry_days 1
expect_value "$save" plant decisions_by_date '{"2026-07-14":2}'
expect_value "$save" window_dust last_processed_date '"2026-07-15"'
expect_value "$save" window_dust dust_level 1
expect_value "$save" stats total_missed_days 1
expect_value "$save" stats current_streak 0
expect_value "$save" game year_seed "$seed"
expect_value "$save" game start_unix_time "$start"

# A week without care: the plant dies while the game is closed, counted once.
run_room "$data" 2026-07-22T10:00 1 "$E2E_TMP/week.log"
expect_value "$save" plant is_dead true
expect_value "$save" plant death_counted true
expect_value "$save" plant dry_days 6
expect_value "$save" stats plants_lost 1
expect_value "$save" stats total_missed_days 6
# Found at start-up: not animated.
expect_value "$save" plant death_animation_lifecycle_id -1
for later in 2026-07-22T18:00 2026-07-25T09:00; do
  run_room "$data" "$later" 1 "$E2E_TMP/later.log"
  expect_value "$save" stats plants_lost 1
  expect_value "$save" stats plants_planted 1
done
echo "room_save_days: ok"
