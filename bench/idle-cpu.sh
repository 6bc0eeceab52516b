#!/usr/bin/env bash
# CPU time of the Game scene in a real window (private Xvfb) over 10 s, once
# the level's start-up has settled, in two states: the board at rest with the
# valve closed (nothing moves), and the water spraying out of an open path end.
# Prints the median of RUNS runs of each, in % of one core.
# usage: bench/idle-cpu.sh [GAME] [RUNS]
set -euo pipefail
GAME="${1:-$(dirname "$0")/../build/aqueduct}"
RUNS="${2:-3}"
WORK="$(mktemp -d /tmp/aqueduct-idle.XXXXXX)"
source "$(dirname "$0")/private-xvfb.sh"
private_xvfb 151 190
trap 'kill $XVFB_PID 2>/dev/null; wait $XVFB_PID 2>/dev/null || true' EXIT
export SDL_AUDIODRIVER=dummy
TICK=$(getconf CLK_TCK)

# A tap on the valve closes it.
printf 'wait 200\ntap-object upperbarlink/valve\n' >"$WORK/closed.script"
printf 'wait 1\n' >"$WORK/spray.script"

measure() { # script -> % of a core over 10 s, from 8 s after the start
  "$GAME" --scene Game --pack beginner --level 1 --seed 4 --data-dir "$WORK/data" --cache-dir "$WORK/cache" --script "$1" >/dev/null 2>&1 &
  local pid=$!
  sleep 8
  local a b
  a=$(awk '{print $14+$15}' "/proc/$pid/stat")
  sleep 10
  b=$(awk '{print $14+$15}' "/proc/$pid/stat")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  awk -v a="$a" -v b="$b" -v t="$TICK" 'BEGIN { printf "%.2f\n", 100 * (b - a) / t / 10 }'
}
median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

for state in closed spray; do
  vals=$(for _ in $(seq "$RUNS"); do measure "$WORK/$state.script"; done)
  echo "$state: $(echo "$vals" | median)% of a core (runs: $(echo $vals))"
done
rm -rf "$WORK"
