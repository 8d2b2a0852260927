# A 43-day plant against what players and attackers do to its save: a save that cannot be read
# at start-up, a spoilt value, a broken file, a second copy of the game, a clock that runs ahead
# or back, links to and beside the save, and numbers no counter can hold. Every case has the
# same shape: set the data folder up, play, check; and in every one the plant lives on.
source "$(dirname "$0")/../support/room_e2e.sh"

PLANTED=2026-06-02 # 43 days old on 2026-07-14
WATER=$CARE/CareActionsRow/WaterButton
INFO_TAB=UIOverlay/MainMenuOverlay/MenuPanel/MainVBox/Body/TabRail/PAGE_INFO_Tab

# write_plant FILE: a 43-day plant, watered every day up to yesterday (2026-07-13), in English.
write_plant() {
  cat >"$1" <<SAVE
[save]
schema_version=8

[game]
start_state_version=1
start_unix_time=1780358400
updated_at=1783900000.0
year_seed=424242

[plant]
current_lifecycle_id=1
planted_date="$PLANTED"
last_processed_date="2026-07-13"
last_watered_date="2026-07-13"
decisions_by_date={"2026-07-12":1,"2026-07-13":1}
successful_growth_days=42
stage=15
dry_days=0
is_dead=false
is_sprouting=false
visual_growth_phase="ADULT"

[stats]
current_streak=42
best_streak=42
total_watered_days=42
plants_planted=1

[settings]
language="en"
SAVE
}

# set_key FILE SECTION KEY VALUE: replaces the key's line, or adds it at the section's top.
set_key() {
  python3 - "$@" <<'PY'
import sys
path, section, key, value = sys.argv[1:5]
lines = open(path).read().split("\n")
out, current, done = [], None, False
for line in lines:
    if line.startswith("["):
        current = line
        out.append(line)
        if current == "[" + section + "]" and not done:
            out.append(key + "=" + value)
            done = True
        continue
    if current == "[" + section + "]" and line.startswith(key + "="):
        continue
    out.append(line)
open(path, "w").write("\n".join(out))
PY
}

# expect_plant_lives FILE: the 43-day plant, alive and grown, is in FILE.
expect_plant_lives() {
  expect_value "$1" plant planted_date "\"$PLANTED\""
  expect_value "$1" plant is_dead false
  local days
  days=$(save_value "$1" plant successful_growth_days)
  [ "${days:-0}" -ge 42 ] || fail "$(basename "$1"): successful_growth_days is '$days', the grown plant is lost"
}

# play NAME NOW SECONDS [script lines...]: a headless run with the given input script.
play() {
  local name=$1 now=$2 seconds=$3
  shift 3
  printf '%s\n' "$@" >"$E2E_TMP/$name.txt"
  run_room "$data" "$now" "$seconds" "$E2E_TMP/$name.log" --input-script "$E2E_TMP/$name.txt"
}

# water_on NAME NOW: opens the menu, waters, dumps the Care page to NAME.json.
water_on() {
  play "$1" "$2" 2 "0.3 click_node $MENU" "1.0 click_node $WATER" "1.5 dump_ui $E2E_TMP/$1.json"
}

# The run waits for the test where its script dumps into a named pipe (see save_notice.sh).
wait_for_game() {
  timeout 30 cat "$1" >/dev/null || fail "the game did not reach $(basename "$1")"
}

# ---- 1: a save that exists but cannot be read is never written over ------------------------------
setup_unreadable() {
  # A save linked into a sync folder that is not mounted yet.
  write_plant "$E2E_TMP/later.cfg"
  ln -s "$data/sync/sillvane_save.cfg" "$save"
}
run_unreadable() {
  mkfifo "$E2E_TMP/reached" "$E2E_TMP/go"
  printf '%s\n' "0.4 dump_ui $E2E_TMP/unreadable.json" "0.5 dump_ui $E2E_TMP/reached" "0.5 dump_ui $E2E_TMP/go" \
    "2.5 click_node $MENU" "3.2 dump_ui $E2E_TMP/loaded.json" >"$E2E_TMP/unreadable.txt"
  "$SILLVANE_BIN" --headless --no-splash --now 2026-07-14T10:00 --seconds 3.5 --data-dir "$data" \
    --input-script "$E2E_TMP/unreadable.txt" 2>"$E2E_TMP/unreadable.log" &
  local game=$!
  wait_for_game "$E2E_TMP/reached"
  mkdir "$data/sync"
  mv "$E2E_TMP/later.cfg" "$data/sync/sillvane_save.cfg"
  wait_for_game "$E2E_TMP/go"
  wait "$game" || fail "sillvane exited with $? (log: $(tail -n 5 "$E2E_TMP/unreadable.log"))"
}
check_unreadable() {
  expect_ui "$E2E_TMP/unreadable.json" SaveNoticeLabel text \
    "Сохранение сейчас не читается. Пока его не прочитать, ничего не сохраняется; игра пробует снова."
  expect_ui "$E2E_TMP/loaded.json" plant_age text "Age in days: 43"
  expect_ui "$E2E_TMP/loaded.json" SaveNoticeLabel text missing
  [ -L "$save" ] || fail "the linked save was replaced"
  expect_plant_lives "$data/sync/sillvane_save.cfg"
  [ "$(count_lines "$E2E_TMP/unreadable.log" "exists but cannot be read")" = 1 ] || fail "no warning about the unreadable save"
}

# ---- 2: one value that does not parse costs only its key ---------------------------------------
setup_bad_value() {
  write_plant "$save"
  set_key "$save" settings master_volume 1e999
}
run_bad_value() { play bad_value 2026-07-14T10:00 1; }
check_bad_value() {
  expect_plant_lives "$save"
  [ "$(count_lines "$E2E_TMP/bad_value.log" "the value of settings/master_volume cannot be read")" = 1 ] ||
    fail "no warning naming settings/master_volume"
  [ -z "$(ls "$data" | grep corrupt)" ] || fail "the save was kept aside for one bad value"
}

# ---- 2: a file whose structure is broken is kept aside, and the room says so once ----------------
setup_broken() {
  write_plant "$save"
  printf 'this line is neither a section nor a key\n' >>"$save"
  cp "$save" "$E2E_TMP/broken.cfg"
}
run_broken() {
  play broken 2026-07-14T10:00 2.5 "0.4 dump_ui $E2E_TMP/told.json" "0.6 click_node $MENU" "1.2 click_node $INFO_TAB" \
    "1.8 dump_ui $E2E_TMP/info.json" "2.0 key ESCAPE" "2.4 dump_ui $E2E_TMP/after_menu.json"
}
check_broken() {
  local kept="$data/sillvane_save.cfg.corrupt-20260714-100000"
  cmp -s "$kept" "$E2E_TMP/broken.cfg" || fail "the broken save was not kept as it was"
  expect_plant_lives "$kept"
  expect_ui "$E2E_TMP/told.json" SaveNoticeLabel text \
    "Сохранение не удалось прочитать; оно сохранено как sillvane_save.cfg.corrupt-20260714-100000, и посажено новое растение."
  expect_ui "$E2E_TMP/info.json" InfoKeptSaveLabel text "Нечитаемое сохранение сохранено как $kept"
  expect_ui "$E2E_TMP/after_menu.json" SaveNoticeLabel text missing
}

# A game that waters at 1.5 s, held at 0.5 s until `let_game_go`: what a case does in between
# meets a running game that has its folder.
start_held_game() {
  mkfifo "$E2E_TMP/reached" "$E2E_TMP/go"
  printf '%s\n' "0.5 dump_ui $E2E_TMP/reached" "0.5 dump_ui $E2E_TMP/go" "0.8 click_node $MENU" "1.5 click_node $WATER" \
    >"$E2E_TMP/$1.txt"
  "$SILLVANE_BIN" --headless --no-splash --now 2026-07-14T10:00 --seconds 2.5 --data-dir "$data" \
    --input-script "$E2E_TMP/$1.txt" 2>"$E2E_TMP/$1.log" &
  held_game=$!
  held_name=$1
  wait_for_game "$E2E_TMP/reached"
}
let_game_go() {
  wait_for_game "$E2E_TMP/go"
  wait "$held_game" || fail "sillvane exited with $? (log: $(tail -n 5 "$E2E_TMP/$held_name.log"))"
}

# ---- 3: a second copy on the same data folder writes nothing --------------------------------------
setup_second_copy() { write_plant "$save"; }
run_second_copy() {
  start_held_game first
  cp "$save" "$E2E_TMP/before_second.cfg"
  local status=0
  "$SILLVANE_BIN" --headless --no-splash --now 2026-07-14T10:00 --seconds 1 --data-dir "$data" \
    2>"$E2E_TMP/second.log" || status=$?
  echo "$status" >"$E2E_TMP/second.status"
  # Checked once the first copy has been let go, so that a failure leaves no game waiting.
  cmp -s "$save" "$E2E_TMP/before_second.cfg" && echo same >"$E2E_TMP/second.wrote" || echo wrote >"$E2E_TMP/second.wrote"
  let_game_go
}
check_second_copy() {
  [ "$(cat "$E2E_TMP/second.wrote")" = same ] || fail "the second copy wrote the save"
  [ "$(cat "$E2E_TMP/second.status")" = 3 ] || fail "the second copy exited with $(cat "$E2E_TMP/second.status"), not 3"
  grep -qF "Sillvane is already open. Close the other window to play here." "$E2E_TMP/second.log" ||
    fail "the second copy did not say the game is open: $(tail -n 3 "$E2E_TMP/second.log")"
  [ "$(ls "$data")" = sillvane_save.cfg ] || fail "files beside the save: $(ls "$data")"
  expect_value "$save" plant decisions_by_date '{"2026-07-12":1,"2026-07-13":1,"2026-07-14":1}'
  expect_value "$save" stats total_watered_days 43
  expect_plant_lives "$save"
}

# ---- 4: a clock three days ahead, then right again ----------------------------------------------
setup_clock_ahead() { write_plant "$save"; }
run_clock_ahead() {
  play ahead 2026-07-17T10:00 1
  water_on right_again 2026-07-14T10:00
  water_on caught_up 2026-07-17T11:00
}
check_clock_ahead() {
  expect_ui "$E2E_TMP/right_again.json" sprout_status text "This day is already settled. Care resumes on 2026-07-17."
  expect_ui "$E2E_TMP/caught_up.json" WaterButton text "Watered"
  expect_ui "$E2E_TMP/caught_up.json" sprout_status text missing
  expect_value "$save" stats total_watered_days 43
  expect_value "$save" plant dry_days 3
  expect_plant_lives "$save"
}

# ---- 4: a clock set back before the planting date, then right again ------------------------------
setup_clock_back() { write_plant "$save"; }
run_clock_back() {
  water_on today 2026-07-14T10:00
  water_on set_back 2026-05-01T10:00
  water_on next_day 2026-07-15T10:00
}
check_clock_back() {
  expect_ui "$E2E_TMP/set_back.json" sprout_status text "This day is already settled. Care resumes on 2026-07-14."
  expect_value "$save" stats total_watered_days 44
  expect_value "$save" stats current_streak 44
  expect_value "$save" stats best_streak 44
  expect_plant_lives "$save"
}

# ---- 5: a save that is a link into a sync folder stays a link -------------------------------------
setup_linked_save() {
  mkdir "$data/sync"
  write_plant "$data/sync/sillvane_save.cfg"
  ln -s sync/sillvane_save.cfg "$save"
}
run_linked_save() { water_on linked 2026-07-14T10:00; }
check_linked_save() {
  [ -L "$save" ] || fail "the link was replaced by a file"
  expect_value "$data/sync/sillvane_save.cfg" stats total_watered_days 43
  expect_plant_lives "$data/sync/sillvane_save.cfg"
  [ "$(ls "$data/sync")" = sillvane_save.cfg ] || fail "files beside the target: $(ls "$data/sync")"
}

# ---- 5: a link planted where the temporary file used to go is never followed -----------------------
setup_planted_link() {
  write_plant "$save"
  echo precious >"$data/victim"
}
run_planted_link() {
  start_held_game planted
  ln -s "$data/victim" "$save.tmp"
  let_game_go
}
check_planted_link() {
  [ "$(cat "$data/victim")" = precious ] || fail "the planted link was followed and its target overwritten"
  expect_value "$save" stats total_watered_days 43
  expect_plant_lives "$save"
}

# ---- 6: numbers no counter can hold ---------------------------------------------------------------
setup_hostile_numbers() {
  write_plant "$save"
  for key in current_streak best_streak total_watered_days; do set_key "$save" stats "$key" 9223372036854775807; done
  set_key "$save" stats plants_lost -5
  set_key "$save" plant dry_days -1000000
}
run_hostile_numbers() { water_on hostile 2026-07-14T10:00; }
check_hostile_numbers() {
  expect_value "$save" stats total_watered_days 1000000000
  expect_value "$save" stats current_streak 1000000000
  expect_value "$save" stats plants_lost 0
  expect_value "$save" plant dry_days 0
  expect_plant_lives "$save"
}

for case in unreadable bad_value broken second_copy clock_ahead clock_back linked_save planted_link hostile_numbers; do
  data="$E2E_TMP/$case"
  save="$data/sillvane_save.cfg"
  rm -f "$E2E_TMP/reached" "$E2E_TMP/go"
  mkdir -p "$data"
  "setup_$case"
  "run_$case"
  "check_$case"
  echo "save keeps the plant: $case ok"
done

# ---- a UI dump that cannot be written is an error ------------------------------------------------
data="$E2E_TMP/dump"
status=0
"$SILLVANE_BIN" --headless --no-splash --now 2026-07-14T10:00 --frames 2 --data-dir "$data" --dump-ui /dev/full \
  2>"$E2E_TMP/dump.log" || status=$?
[ "$status" != 0 ] || fail "a UI dump into /dev/full exited 0"
[ "$(count_lines "$E2E_TMP/dump.log" "UI dump written")" = 0 ] || fail "a UI dump into /dev/full was reported written"
echo "save keeps the plant: ok"
