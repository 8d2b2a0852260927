#!/usr/bin/env bash
# Runs the desktop build in a virtual X server for a while and prints the CPU time it used
# against the wall time (an idle room should stay well under 1 %), and the wake-ups per second of
# each thread (its voluntary and involuntary context switches, from /proc/PID/task/*/status).
# usage: tools/measure_idle.sh [path/to/sillvane] [seconds]  (extra arguments go to the game)
# MEASURE_SAVE=file starts from that save file; MEASURE_SCREEN=WxHxD sets the X screen (1280x720x24);
# MEASURE_AUDIODRIVER=name picks SDL's audio driver (disk, writing to /dev/null: no sound card
# needed, and unlike dummy it opens the two devices the game asks for; pulseaudio, alsa to see
# what a player's machine does).
set -euo pipefail
bin="${1:-build/sillvane}"
seconds="${2:-30}"
shift $(( $# > 2 ? 2 : $# )) || true
[ -x "$bin" ] || { echo "measure_idle: no executable at $bin" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "measure_idle: xvfb-run is missing (apt-get install xvfb)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
if [ -n "${MEASURE_SAVE:-}" ]; then cp "$MEASURE_SAVE" "$work/data/sillvane_save.cfg"; fi

# A small driver runs inside the X server: start the game, let it settle, sample /proc.
cat >"$work/run.sh" <<'INNER'
#!/usr/bin/env bash
set -eu
bin="$1"; seconds="$2"; work="$3"; shift 3
SDL_AUDIODRIVER="${MEASURE_AUDIODRIVER:-disk}" SDL_DISKAUDIOFILE="${SDL_DISKAUDIOFILE:-/dev/null}" "$bin" --no-splash --data-dir "$work/data" "$@" 2>"$work/game.log" &
pid=$!
tick="$(getconf CLK_TCK)"
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
# One line per thread: id, name, context switches so far, nanoseconds on a CPU so far (schedstat:
# the tick counts of stat are 10 ms coarse, too coarse for a tenth of a percent).
switches() {
  for t in /proc/"$pid"/task/*; do
    n="$(awk '/^(voluntary|nonvoluntary)_ctxt_switches/ {s += $2} END {print s}' "$t/status" 2>/dev/null)" || continue
    c="$(awk '{print $1}' "$t/schedstat" 2>/dev/null)" || continue
    echo "${t##*/} $(tr ' ' '_' <"$t/comm" 2>/dev/null) $n $c"
  done
}
sleep "${MEASURE_SETTLE:-3}"  # start-up (loading pictures, first frames) is not idle time
switches >"$work/sw0"; c0="$(cpu)"; t0="$(date +%s.%N)"
sleep "$seconds"
switches >"$work/sw1"; c1="$(cpu)"; t1="$(date +%s.%N)"
kill -TERM "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
# The main thread's id is the process id; the others are named by the thread name.
# The last line is the whole process: its threads' time to the nanosecond when all of them lived
# through the stretch; the kernel's 10 ms ticks (which count every thread) otherwise.
awk -v t0="$t0" -v t1="$t1" -v pid="$pid" -v hz="$tick" -v c0="$c0" -v c1="$c1" 'NR == FNR {before[$1] = $3; cpu[$1] = $4; n0++; next}
  ($1 in before) {name = ($1 == pid) ? "main" : $2; d = ($4 - cpu[$1]) / 1e9; sum += d; n1++;
    printf "wake-ups/s %-16s %.2f  (cpu %.3f %%)\n", name, ($3 - before[$1]) / (t1 - t0), 100 * d / (t1 - t0)}
  END {wall = t1 - t0; total = (n1 == n0) ? sum : (c1 - c0) / hz;
    printf "cpu %.3f s / wall %.2f s = %.3f %%\n", total, wall, 100 * total / wall}' "$work/sw0" "$work/sw1"
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-screen 0 ${MEASURE_SCREEN:-1280x720x24}" "$work/run.sh" "$bin" "$seconds" "$work" "$@"
