#!/usr/bin/env bash
# Start-up cost of the game: a headless `--no-splash --frames 1` run, several times, with the
# medians of wall time, CPU time and peak memory (/usr/bin/time), and one traced run that counts
# the files opened (strace: every openat, and the font strikes among them).
# usage: tools/measure_startup.sh [path/to/sillvane] [runs]  (extra arguments go to the game)
# MEASURE_WINDOWED=1 opens a window instead (under xvfb-run), for the windowed peak memory.
set -euo pipefail
bin="${1:-build/sillvane}"
runs="${2:-7}"
shift $(( $# > 2 ? 2 : $# )) || true
[ -x "$bin" ] || { echo "measure_startup: no executable at $bin" >&2; exit 2; }
command -v /usr/bin/time >/dev/null || { echo "measure_startup: /usr/bin/time is missing (apt-get install time)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
mode=(--headless)
wrap=()
if [ -n "${MEASURE_WINDOWED:-}" ]; then
  mode=()
  wrap=(xvfb-run -a -s "-screen 0 1280x720x24" env SDL_AUDIODRIVER=dummy)
fi
args=("${mode[@]}" --no-splash --frames 1 --now 2026-07-14T12:00 --data-dir "$work/data" "$@")

# The first run writes the save; the measured ones start from it, as a player's second start does.
"${wrap[@]}" "$bin" "${args[@]}" >/dev/null 2>&1 || true
# The wall time to the millisecond from the shell (time's own %e has 10 ms steps); CPU and peak
# memory from /usr/bin/time.
TIMEFORMAT='%3R'
for i in $(seq "$runs"); do
  { time "${wrap[@]}" /usr/bin/time -f "%U %S %M" -o "$work/time.$i" "$bin" "${args[@]}" >/dev/null 2>&1 || true; } 2>"$work/wall.$i"
done
for i in $(seq "$runs"); do echo "$(cat "$work/wall.$i") $(cat "$work/time.$i")"; done | awk '{print $1, $2 + $3, $4 / 1024}' >"$work/all"
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
wall="$(cut -d' ' -f1 "$work/all" | median)"
cpu="$(cut -d' ' -f2 "$work/all" | median)"
rss="$(cut -d' ' -f3 "$work/all" | median)"
printf "start-up median of %d: wall %.3f s, cpu %.3f s, peak memory %.1f MiB\n" "$runs" "$wall" "$cpu" "$rss"

if command -v strace >/dev/null; then
  "${wrap[@]}" strace -f -qq -e trace=openat -e status=successful -o "$work/trace" "$bin" "${args[@]}" >/dev/null 2>&1 || true
  opened="$(grep -c 'openat(' "$work/trace" || true)"
  fonts="$(grep -c '\.pcf"' "$work/trace" || true)"
  distinct="$(grep -o '"[^"]*\.pcf"' "$work/trace" | sort -u | wc -l)"
  echo "files opened: $opened (font strikes: $fonts opens of $distinct files)"
fi
