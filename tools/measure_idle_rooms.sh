#!/usr/bin/env bash
# The idle CPU of every room state that moves, through tools/measure_idle.sh: three runs of each
# (the states of one run side by side, each its own X server), then the median per state.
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
    ( r="$(MEASURE_SAVE="$here/idle_rooms/${save[$s]}.cfg" "$here/measure_idle.sh" "$bin" "$seconds" --now "${now[$s]}" | tail -n 1)"
      echo "$s $r" >>"$out" ) &
  done
  wait
done
for s in "${states[@]}"; do
  grep "^$s " "$out" | sed 's/.*= \([0-9.]*\) %/\1/' | sort -n | tr '\n' ' ' |
    awk -v s="$s" '{printf "%-7s median %s %%  (runs: %s %s %s)\n", s, $2, $1, $2, $3}'
done
