# Saves written by older versions: a dead plant stored only as stage 0 stays dead (its loss not
# counted again), and a legacy file migrated in the evening west of UTC or at night east of it starts
# without a clock warning and counts that day's watering when the next day begins.
source "$(dirname "$0")/../support/room_e2e.sh"

# A dead plant from before "is_dead" was stored, its loss already counted.
data="$E2E_TMP/dead"
mkdir -p "$data"
save="$data/sillvane_save.cfg"
cat >"$save" <<'EOF'
[save]
schema_version=8
[game]
start_state_version=1
year_seed=7
[plant]
planted_date="2026-06-01"
last_processed_date="2026-07-13"
stage=0
dry_days=6
death_counted=true
[stats]
plants_lost=2
plants_planted=3
EOF
run_room "$data" 2026-07-14T12:00 1 "$E2E_TMP/dead.log" --screenshot "$E2E_TMP/dead.png" --scale 1
expect_value "$save" plant is_dead true
expect_value "$save" plant visual_growth_phase '"DEAD"'
expect_value "$save" plant stage 0
expect_value "$save" plant last_processed_date '"2026-07-13"'
expect_value "$save" stats plants_lost 2
expect_value "$save" stats plants_planted 3

# Later starts leave it as it is.
run_room "$data" 2026-07-15T09:00 1 "$E2E_TMP/dead2.log"
expect_value "$save" plant is_dead true
expect_value "$save" stats plants_lost 2

legacy_file() {
  cat <<'EOF'
[save]
schema_version=3
[game]
start_state_version=1
start_unix_time=1782864000
year_seed=11
[plant]
day_water_decisions=[1, 1, 2]
stage=3
EOF
}

# zone, local time of the first start, that local date, the next local morning
for run in "America/Los_Angeles 2026-07-14T20:00 2026-07-14 2026-07-15T09:00" \
           "Asia/Tokyo 2026-07-14T01:00 2026-07-14 2026-07-15T09:00"; do
  read -r zone first today next <<<"$run"
  data="$E2E_TMP/legacy_${zone//\//_}"
  mkdir -p "$data"
  save="$data/sillvane_save.cfg"
  legacy_file >"$save"

  TZ=$zone run_room "$data" "$first" 1 "$E2E_TMP/first.log"
  [ "$(count_lines "$E2E_TMP/first.log" "system date is earlier")" -eq 0 ] ||
    fail "$zone: the migrated save starts with a clock warning"
  expect_value "$save" save schema_version 8
  expect_value "$save" plant planted_date '"2026-07-01"'
  expect_value "$save" plant last_processed_date "\"$(date -u -d "$today -1 day" +%F)\""
  expect_value "$save" plant successful_growth_days 14
  grep -q '^legacy_plant_decisions=\[1,1,2\]$' "$save" || fail "$zone: legacy decisions not kept"

  # Today's watering as the care action stores it (the menu that sends it is not built yet).
  decisions=$(save_value "$save" plant decisions_by_date)
  sed -i "s|^decisions_by_date=.*|decisions_by_date=${decisions%\}},\"$today\":1}|" "$save"
  sed -i "s|^last_watered_date=.*|last_watered_date=\"$today\"|" "$save"
  grep -q "^decisions_by_date=.*\"$today\":1}" "$save" || fail "$zone: watering not written"

  TZ=$zone run_room "$data" "$next" 1 "$E2E_TMP/next.log"
  [ "$(count_lines "$E2E_TMP/next.log" "system date is earlier")" -eq 0 ] || fail "$zone: clock warning the next day"
  expect_value "$save" plant last_processed_date "\"$today\""
  expect_value "$save" plant successful_growth_days 15
  expect_value "$save" plant dry_days 0
  expect_value "$save" stats total_missed_days 0
done
echo "room_older_saves: ok"
