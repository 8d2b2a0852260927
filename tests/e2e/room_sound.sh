# What a headless run would have played: the theme waits for the splash's reveal (about 5.3 s
# in), starts at once without the splash, and ends with the run.
source "$(dirname "$0")/../support/room_e2e.sh"

theme="assets/audio/music/main_theme.ogg"

# Without the splash: the theme plays from the start.
run_room "$E2E_TMP/a" 2026-07-14T12:00 1 "$E2E_TMP/direct.log"
[ "$(count_lines "$E2E_TMP/direct.log" "Audio: play ")" = 1 ] || fail "expected one play without the splash"
grep -F "Audio: play " "$E2E_TMP/direct.log" | grep -qF "$theme at 0.000 s, gain 1.000" ||
  fail "theme not started at once: $(grep -F 'Audio: ' "$E2E_TMP/direct.log")"

# With the splash: nothing plays while the splash is on screen, then the theme once.
splash_run() {
  "$SILLVANE_BIN" --headless --now 2026-07-14T12:00 --seconds "$1" --data-dir "$E2E_TMP/$2" 2>"$E2E_TMP/$2.log" ||
    fail "splash run exited with $?"
}
splash_run 4.5 early
[ "$(count_lines "$E2E_TMP/early.log" "Audio: play ")" = 0 ] || fail "sound before the reveal"
[ "$(count_lines "$E2E_TMP/early.log" "Sillvane: year_seed=")" = 1 ] || fail "the room did not start beneath the splash"
splash_run 6 revealed
[ "$(count_lines "$E2E_TMP/revealed.log" "Audio: play ")" = 1 ] || fail "expected one play after the reveal"
grep -F "Audio: play " "$E2E_TMP/revealed.log" | grep -qF "$theme at 0.000 s" || fail "the theme is not what plays"
echo "room_sound: ok"
