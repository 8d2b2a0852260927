# A plant whose sixth dry day ends while the game runs crumbles once, just after midnight, to its
# end; the save records it as played, and a restart the same day shows the empty pot without a
# second crumble.
source "$(dirname "$0")/../support/room_e2e.sh"

dir="$E2E_TMP/crumble"
mkdir -p "$dir"
# The stage-10 plant of the reference save, five dry days behind it.
sed -e 's/^dry_days=0/dry_days=5/' -e 's/^stage=8/stage=10/' -e 's/^successful_growth_days=24/successful_growth_days=28/' \
  "$(dirname "$0")/reference/adult8_2026-07-14.cfg" > "$dir/sillvane_save.cfg"
shots=${SILLVANE_CRUMBLE_SHOTS:-$E2E_TMP}
cat > "$E2E_TMP/script" <<SCRIPT
0.5 screenshot $shots/crumble_before.png
2 screenshot $shots/crumble_1s.png
4 screenshot $shots/crumble_3s.png
7 screenshot $shots/crumble_6s.png
40 screenshot $shots/crumble_after.png
SCRIPT
log="$E2E_TMP/crumble.log"
run_room "$dir" 2026-07-14T23:59:59 41 "$log" --scale "${SILLVANE_CRUMBLE_SCALE:-1}" --input-script "$E2E_TMP/script"
[ "$(count_lines "$log" "Sillvane: real date changed from 2026-07-14 to 2026-07-15")" = 1 ] || fail "no date change"
[ "$(count_lines "$log" "PlantView: death animation started: date=2026-07-15")" = 1 ] || fail "the crumble did not start once"
save="$dir/sillvane_save.cfg"
expect_value "$save" plant is_dead true
expect_value "$save" plant death_animation_date_key '"2026-07-15"'
expect_value "$save" plant death_animation_completed true
expect_value "$save" stats plants_lost 1
for s in before 1s 3s 6s after; do [ -s "$shots/crumble_$s.png" ] || fail "no screenshot crumble_$s"; done
# Mid-crumble the pixels are still on screen; afterwards the plant is gone.
cmp -s "$shots/crumble_3s.png" "$shots/crumble_after.png" && fail "the crumble is not on screen at 3 s"
cmp -s "$shots/crumble_before.png" "$shots/crumble_after.png" && fail "the plant is still on screen after the crumble"

log="$E2E_TMP/restart.log"
run_room "$dir" 2026-07-15T09:00 2 "$log"
[ "$(count_lines "$log" "PlantView: death animation started")" = 0 ] || fail "the crumble played again after a restart"
expect_value "$save" plant death_animation_completed true
expect_value "$save" stats plants_lost 1
echo "room_midnight_crumble: ok"
