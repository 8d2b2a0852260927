# A save that fails mid-game: the room shows a calm notice after the next care action and takes
# it down once the folder takes writes again and a save succeeds. Writes are blocked by a
# folder standing where the save goes (the save moved aside meanwhile): no rename can replace it,
# which stops root as well as anyone (chmod does not stop root). The run waits for the test at two points: the game writes a UI
# dump into a named pipe, and opening the second pipe holds it until the test has changed the
# folder. A headless run does not draw the notice, but the UI dump lists it with its text.
source "$(dirname "$0")/../support/room_e2e.sh"


data="$E2E_TMP/data"
mkdir -p "$data"
save="$data/sillvane_save.cfg"
NOTICE_TEXT="Не удалось сохранить растение. Пока игра открыта, ничего не потеряется."

# A first day, so that three days later the window has dust to wipe.
run_room "$data" 2026-07-14T10:00 0.5 "$E2E_TMP/first.log"

# wait_for_game PIPE: returns once the game has reached the dump into PIPE (it then waits at the
# next pipe). A game that never gets there fails the test instead of hanging it.
wait_for_game() {
  timeout 30 cat "$1" >/dev/null || fail "the game did not reach $(basename "$1")"
}
mkfifo "$E2E_TMP/reached_1" "$E2E_TMP/go_1" "$E2E_TMP/reached_2" "$E2E_TMP/go_2"

cat >"$E2E_TMP/notice.txt" <<SCRIPT
0.3 click_node $MENU
0.6 dump_ui $E2E_TMP/before.json
0.7 dump_ui $E2E_TMP/reached_1
0.7 dump_ui $E2E_TMP/go_1
0.8 click_node $CARE/CareActionsRow/WaterButton
1.0 dump_ui $E2E_TMP/failed.json
1.1 key ESCAPE
1.9 dump_ui $E2E_TMP/closed.json
2.0 dump_ui $E2E_TMP/reached_2
2.0 dump_ui $E2E_TMP/go_2
2.1 click_node $MENU
2.8 dump_ui $E2E_TMP/writable.json
2.9 click_node $CARE/WindowActionsRow/WipeWindowButton
3.1 dump_ui $E2E_TMP/saved.json
SCRIPT
"$SILLVANE_BIN" --headless --no-splash --now 2026-07-17T10:00 --seconds 3.5 --data-dir "$data" \
  --input-script "$E2E_TMP/notice.txt" 2>"$E2E_TMP/notice.log" &
game=$!
wait_for_game "$E2E_TMP/reached_1"
mv "$save" "$save.away"
mkdir -p "$save/blocker"
wait_for_game "$E2E_TMP/go_1"
wait_for_game "$E2E_TMP/reached_2"
rm -r "$save"
wait_for_game "$E2E_TMP/go_2"
wait "$game" || fail "sillvane exited with $? (log: $(tail -n 5 "$E2E_TMP/notice.log"))"

expect_ui "$E2E_TMP/before.json" SaveNoticeLabel text missing
expect_ui "$E2E_TMP/failed.json" WaterButton disabled true
expect_ui "$E2E_TMP/failed.json" SaveNoticeLabel text "$NOTICE_TEXT"
expect_ui "$E2E_TMP/closed.json" MenuPanel type missing
expect_ui "$E2E_TMP/closed.json" SaveNoticeLabel text "$NOTICE_TEXT"
# Writable again, but nothing has been saved yet.
expect_ui "$E2E_TMP/writable.json" SaveNoticeLabel text "$NOTICE_TEXT"
expect_ui "$E2E_TMP/saved.json" WipeWindowButton disabled true
expect_ui "$E2E_TMP/saved.json" SaveNoticeLabel text missing
[ "$(count_lines "$E2E_TMP/notice.log" "SaveService: could not save")" -ge 1 ] ||
  fail "the failed save left no warning in the log"
# The watering that could not be written is in the file with the next save.
expect_value "$save" plant decisions_by_date '{"2026-07-14":2,"2026-07-15":2,"2026-07-16":2,"2026-07-17":1}'
expect_value "$save" window_dust dust_level 0
echo "save notice: ok"
