# The menu as a player uses it, on a fresh data directory: open it with the menu button, care
# for the plant from the Care page, close it. Water once (a second press the same day changes
# nothing), wipe the window after a few dusty days, plant a new sprout after a death, close
# with Escape, and water with the keyboard alone.
source "$(dirname "$0")/../support/room_e2e.sh"


data="$E2E_TMP/data"
mkdir -p "$data"
save="$data/sillvane_save.cfg"

# ---- water, a refused second water, Escape closes -------------------------------------------
cat >"$E2E_TMP/water.txt" <<SCRIPT
0.3 click_node $MENU
1.0 dump_ui $E2E_TMP/before.json
1.1 click_node $CARE/CareActionsRow/WaterButton
1.3 dump_ui $E2E_TMP/watered.json
1.5 click_node $CARE/CareActionsRow/WaterButton
1.7 dump_ui $E2E_TMP/again.json
2.0 key ESCAPE
2.8 dump_ui $E2E_TMP/closed.json
SCRIPT
run_room "$data" 2026-07-14T10:00 3 "$E2E_TMP/water.log" --input-script "$E2E_TMP/water.txt"
expect_ui "$E2E_TMP/before.json" WaterButton disabled false
expect_ui "$E2E_TMP/before.json" WaterButton text "Полить"
expect_ui "$E2E_TMP/watered.json" WaterButton disabled true
expect_ui "$E2E_TMP/watered.json" WaterButton text "Полито"
expect_ui "$E2E_TMP/watered.json" watered_today text "Следующий полив — завтра"
expect_ui "$E2E_TMP/watered.json" sprout_status type missing
expect_ui "$E2E_TMP/again.json" WaterButton disabled true
expect_ui "$E2E_TMP/closed.json" MenuPanel type missing
expect_value "$save" plant decisions_by_date '{"2026-07-14":1}'
expect_value "$save" stats total_watered_days 1
expect_value "$save" stats current_streak 1
[ "$(count_lines "$E2E_TMP/water.log" "ERROR")" = 0 ] || fail "errors in the log: $(grep ERROR "$E2E_TMP/water.log")"

# ---- wipe after three dusty days -------------------------------------------------------------
cat >"$E2E_TMP/wipe.txt" <<SCRIPT
0.3 click_node $MENU
1.0 dump_ui $E2E_TMP/dusty.json
1.1 click_node $CARE/WindowActionsRow/WipeWindowButton
1.4 dump_ui $E2E_TMP/wiped.json
1.5 click_node UIOverlay/MainMenuOverlay/MenuPanel/MainVBox/Footer/CloseButton
SCRIPT
run_room "$data" 2026-07-17T10:00 2.5 "$E2E_TMP/wipe.log" --input-script "$E2E_TMP/wipe.txt"
expect_ui "$E2E_TMP/dusty.json" WipeWindowButton disabled false
expect_ui "$E2E_TMP/dusty.json" window_dust_level text "Пыль на окне: 3/10"
expect_ui "$E2E_TMP/wiped.json" WipeWindowButton disabled true
expect_ui "$E2E_TMP/wiped.json" WipeWindowButton text "Протёрто"
expect_value "$save" window_dust dust_level 0
expect_value "$save" window_dust last_wiped_date '"2026-07-17"'
expect_value "$save" stats total_window_wipes 1

# ---- a week later the plant has died: plant a new sprout (the button is in sight unscrolled) --
cat >"$E2E_TMP/replant.txt" <<SCRIPT
0.3 click_node $MENU
1.0 dump_ui $E2E_TMP/dead.json
1.1 click_node $CARE/ReplantSlot/ReplantButton
1.4 dump_ui $E2E_TMP/replanted.json
1.5 key ESCAPE
SCRIPT
run_room "$data" 2026-07-26T10:00 2.5 "$E2E_TMP/replant.log" --input-script "$E2E_TMP/replant.txt"
expect_ui "$E2E_TMP/dead.json" WaterButton type missing
expect_ui "$E2E_TMP/dead.json" ReplantButton disabled false
expect_ui "$E2E_TMP/dead.json" TrimButton type missing
expect_ui "$E2E_TMP/dead.json" growth_progress type missing
expect_ui "$E2E_TMP/replanted.json" ReplantButton disabled true
expect_ui "$E2E_TMP/replanted.json" WaterButton disabled false
expect_value "$save" plant is_dead false
expect_value "$save" plant planted_date '"2026-07-26"'
expect_value "$save" stats plants_planted 2
expect_value "$save" stats plants_lost 1

# ---- the keyboard alone: Escape opens the menu, the Care tab has the focus once it is open ----
# Tab order: Care tab, Journal tab, Info tab, then the page's Water button.
cat >"$E2E_TMP/keys.txt" <<SCRIPT
0.3 key ESCAPE
1.0 key TAB
1.1 key TAB
1.2 key TAB
1.3 key ENTER
1.6 dump_ui $E2E_TMP/keys.json
SCRIPT
run_room "$data" 2026-07-27T10:00 2 "$E2E_TMP/keys.log" --input-script "$E2E_TMP/keys.txt"
expect_ui "$E2E_TMP/keys.json" WaterButton disabled true
expect_value "$save" plant decisions_by_date '{"2026-07-26":2,"2026-07-27":1}'
echo "menu care: ok"
