#!/usr/bin/env bash
# The idle CPU and the wake-ups per second of the main and the audio thread of every room state
# that moves, through tools/measure_idle.sh: three runs of each (the states of one run side by
# side, each its own X server), then the medians per state.
# usage: tools/measure_idle_rooms.sh [path/to/sillvane] [seconds] [state ...]
# The saves in tools/idle_rooms/ differ from the recorded ones only in their year seed, which
# picks the day's weather, wind and cup; the hour picks night.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="${1:-build/sillvane}"
seconds="${2:-30}"
shift $(( $# > 2 ? 2 : $# )) || true
states=("$@")
[ ${#states[@]} -gt 0 ] || states=(fresh clouds drying smoke storm)
declare -A save=([fresh]=fresh_clear [clouds]=clouds [drying]=drying [smoke]=smoke [storm]=storm)
# fresh: a first start on a clear windless day; clouds: cloudy, windless; drying: an adult plant
# three days without water (leaves falling); smoke: the second cup steaming; storm: rain and a
# medium wind at night.
declare -A now=([fresh]=2026-07-14T12:00 [clouds]=2026-07-14T12:00 [drying]=2026-07-17T12:00
                [smoke]=2026-07-15T12:00 [storm]=2026-07-15T02:00)
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
for run in 1 2 3; do
  for s in "${states[@]}"; do
    [ -n "${save[$s]:-}" ] || { echo "measure_idle_rooms: no state $s" >&2; exit 2; }
    ( r="$(MEASURE_SAVE="$here/idle_rooms/${save[$s]}.cfg" "$here/measure_idle.sh" "$bin" "$seconds" --now "${now[$s]}")"
      # One line per run: state, cpu %, main wake-ups/s, audio wake-ups/s.
      cpu="$(sed -n 's/.*= \([0-9.]*\) %/\1/p' <<<"$r")"
      main="$(awk '$2 == "main" {print $3}' <<<"$r")"
      audio="$(awk '$2 ~ /^SDLAudio/ {print $3}' <<<"$r" | head -n 1)"
      echo "$s $cpu ${main:-0} ${audio:-0}" >>"$out" ) &
  done
  wait
done
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
for s in "${states[@]}"; do
  runs="$(grep "^$s " "$out")"
  printf "%-7s median cpu %s %%, wake-ups/s main %s, audio %s  (cpu runs: %s)\n" "$s" \
    "$(cut -d' ' -f2 <<<"$runs" | median)" "$(cut -d' ' -f3 <<<"$runs" | median)" \
    "$(cut -d' ' -f4 <<<"$runs" | median)" "$(cut -d' ' -f2 <<<"$runs" | sort -n | tr '\n' ' ')"
done
