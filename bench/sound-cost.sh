#!/usr/bin/env bash
# What sound costs the game in a 720 x 1280 window on a private Xvfb, median of
# RUNS runs each:
#   - resident memory (VmRSS) on the loading screen 3 s after the start;
#   - milliseconds from exec to SDL's audio thread starting (strace; none when
#     nothing opens);
#   - CPU on the home screen over 10 s with no input, 3 s after the start, in
#     % of one core, and of it SDL's audio thread;
#   - the threads then, and whether SDL_mixer is mapped.
# The audio driver is the machine's own unless SDL_AUDIODRIVER is set
# (SDL_AUDIODRIVER=dummy stands in for a sound card); MUTED=1 starts with the
# music switched off.
# usage: [SDL_AUDIODRIVER=dummy] [MUTED=1] bench/sound-cost.sh [GAME] [RUNS]
set -euo pipefail
GAME="${1:-$(dirname "$0")/../build/aqueduct}"
RUNS="${2:-5}"
WORK="$(mktemp -d /tmp/aqueduct-sound.XXXXXX)"
source "$(dirname "$0")/../scripts/lib.sh"
start_private_xvfb
trap 'kill $XVFB_PID 2>/dev/null; wait $XVFB_PID 2>/dev/null || true; rm -rf "$WORK"' EXIT

fresh() { # a data folder, the music off when MUTED=1
  rm -rf "$WORK/data"; mkdir -p "$WORK/data"
  if [ "${MUTED:-0}" = 1 ]; then echo '{"mute": 1}' >"$WORK/data/prefs.json"; fi
}
cpu_ns() { # PID [THREAD-NAME-PREFIX] -> CPU nanoseconds of its threads (those so named)
  for t in /proc/"$1"/task/*; do
    if [ -z "${2:-}" ] || grep -q "^$2" "$t/comm" 2>/dev/null; then awk '{print $1}' "$t/schedstat" 2>/dev/null; fi
  done | awk '{s += $1} END {print s + 0}'
}
median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

rss=() open=() cpu=() audio=()
for _ in $(seq "$RUNS"); do
  fresh
  "$GAME" --window 720x1280 --data-dir "$WORK/data" >/dev/null 2>&1 & pid=$!
  sleep 3
  rss+=("$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")")
  kill "$pid"; wait "$pid" 2>/dev/null || true

  if command -v strace >/dev/null; then
    fresh
    strace -f --seccomp-bpf -ttt -e trace=execve,prctl -o "$WORK/trace" \
      "$GAME" --window 720x1280 --data-dir "$WORK/data" --frames 60 >/dev/null 2>&1 || true
    open+=("$(awk '/execve\(/ && !t0 {t0 = $2} /PR_SET_NAME, "SDLAudio/ && !t1 {t1 = $2}
                   END {if (t1) printf "%.1f\n", (t1 - t0) * 1000; else print "none"}' "$WORK/trace")")
  fi

  fresh
  "$GAME" --window 720x1280 --scene Home --data-dir "$WORK/data" >/dev/null 2>&1 & pid=$!
  sleep 3
  a=$(cpu_ns "$pid"); aa=$(cpu_ns "$pid" SDLAudio)
  sleep 10
  b=$(cpu_ns "$pid"); ab=$(cpu_ns "$pid" SDLAudio)
  threads=$(cat /proc/"$pid"/task/*/comm | tr '\n' ' ')
  mixer=$(grep -c libSDL2_mixer "/proc/$pid/maps" || true)
  kill "$pid"; wait "$pid" 2>/dev/null || true
  cpu+=("$(awk -v a="$a" -v b="$b" 'BEGIN {printf "%.3f\n", (b - a) / 1e8}')")
  audio+=("$(awk -v a="$aa" -v b="$ab" 'BEGIN {printf "%.3f\n", (b - a) / 1e8}')")
done
echo "loading screen VmRSS: $(printf '%s\n' "${rss[@]}" | median) kB (runs: ${rss[*]})"
[ ${#open[@]} -gt 0 ] && echo "exec -> audio thread: $(printf '%s\n' "${open[@]}" | median) ms (runs: ${open[*]})"
echo "home screen CPU over 10 s: $(printf '%s\n' "${cpu[@]}" | median)% of a core, of it the audio thread $(printf '%s\n' "${audio[@]}" | median)% (runs: ${cpu[*]})"
echo "threads: $threads; SDL_mixer mappings: $mixer"
