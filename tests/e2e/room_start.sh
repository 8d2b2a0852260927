# The room starts headless, applies the day of --now and writes a screenshot of canvas × scale.
source "$(dirname "$0")/../support/room_e2e.sh"

data="$E2E_TMP/data"
mkdir -p "$data"
log="$E2E_TMP/start.log"
shot="$E2E_TMP/out.png"
run_room "$data" 2026-07-14T12:00 2 "$log" --screenshot "$shot"

[ -s "$shot" ] || fail "no screenshot written"
[ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "screenshot is not a PNG"
[ "$(png_size "$shot")" = "640x360" ] || fail "screenshot is $(png_size "$shot"), expected 640x360"
[ "$(count_lines "$log" "Day 194/360 started: calendar=calendar_14.png, phase=DAY, ")" = 1 ] ||
  fail "day line missing: $(grep 'Day ' "$log" || true)"
[ "$(count_lines "$log" "Sillvane: year_seed=")" = 1 ] || fail "year seed not logged"
[ "$(count_lines "$log" "Sillvane: game_start_unix_time=")" = 1 ] || fail "start time not logged"

# Another scale, another size; the same save goes on.
shot3="$E2E_TMP/out3.png"
run_room "$data" 2026-07-14T12:30 1 "$E2E_TMP/scale.log" --screenshot "$shot3" --scale 3
[ "$(png_size "$shot3")" = "480x270" ] || fail "scale 3 screenshot is $(png_size "$shot3")"
echo "room_start: ok"
