#!/usr/bin/env bash
# The desktop game against its floor in one run, under one private Xvfb: the
# floor window (an SDL window that presents a small rectangle each frame,
# ../shared/bench/sdlfloor.c "small", 720 x 1280), the spraying board
# (beginner 1, its water spraying out of the open end, 720 x 1280) and the
# second of fireworks after beginner 1 is solved (at 720 x 1280 and at
# 1440 x 2560), one after another in each run, RUNS runs; the medians in % of
# one core (as bench/idle-cpu.sh counts it: the scheduler's runtime of all
# the process' threads) and each one's ratio to the floor window's.
# With --pair OTHER_GAME the other build is measured in the same runs, state
# by state right after this one, and the table gains its ratio to this one.
#
# usage: bench/floor.sh [--runs N] [--pair OTHER_GAME] [GAME]
#   FLOOR_SRC  the floor window's source (default ../shared/bench/sdlfloor.c
#              beside the project)
#   STATES     the states to measure (default "spray fireworks-720 fireworks-1440";
#              the floor window is always measured)
#   AQ_ARGS, PAIR_ARGS  more arguments for the game and for the pair (e.g.
#              --assets DIR), split at spaces
# Not part of any test run: the figures depend on the machine and its load.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
RUNS=3 PAIR="" GAME=""
while [ $# -gt 0 ]; do case "$1" in
  --runs) RUNS=$2; shift 2;; --pair) PAIR=$2; shift 2;;
  -h|--help) sed -n 2,20p "$0"; exit 0;;
  *) GAME=$1; shift;; esac; done
GAME="$(realpath "${GAME:-$ROOT/build/aqueduct}")"
[ -x "$GAME" ] || { echo "floor: no game binary at $GAME (build it first)" >&2; exit 2; }
if [ -n "$PAIR" ]; then
  PAIR="$(realpath "$PAIR")"
  [ -x "$PAIR" ] || { echo "floor: no game binary at $PAIR" >&2; exit 2; }
fi
FLOOR_SRC="${FLOOR_SRC:-$ROOT/../shared/bench/sdlfloor.c}"
[ -f "$FLOOR_SRC" ] || { echo "floor: no floor window source at $FLOOR_SRC (set FLOOR_SRC)" >&2; exit 2; }

WORK="$(mktemp -d /tmp/aqueduct-floor.XXXXXX)"
# shellcheck source=scripts/lib.sh
source "$ROOT/scripts/lib.sh"
# shellcheck source=bench/cpu-lib.sh
source "$ROOT/bench/cpu-lib.sh"
# shellcheck disable=SC2046  # sdl2-config's flags are words
cc -O2 -o "$WORK/sdlfloor" "$FLOOR_SRC" $(sdl2-config --cflags --libs)
write_scripts "$WORK"
# Room for the 1440 x 2560 window.
start_private_xvfb 1600x2700x24
trap 'kill $XVFB_PID 2>/dev/null; wait $XVFB_PID 2>/dev/null || true; rm -rf "$WORK"' EXIT
export SDL_AUDIODRIVER=dummy
LEVEL=(--scene Game --pack beginner --level 1 --seed 4)

measure() { # BINARY STATE [ARGS...] -> % of a core
  local bin="$1" state="$2" from=8 span=10 pid a b
  shift 2
  local data="$WORK/data" log="$WORK/game.log"
  rm -rf "$data" "$log"
  mkdir -p "$data"
  echo '{"guide_done": 1}' >"$data/prefs.json"
  local args=(--data-dir "$data" --cache-dir "$WORK/cache" --log "$log" "${LEVEL[@]}" "$@")
  case "$state" in
    floor) "$WORK/sdlfloor" small >/dev/null 2>&1 & from=2 ;;
    spray) "$bin" "${args[@]}" --window 720x1280 --script "$WORK/idle.script" >/dev/null 2>&1 & ;;
    fireworks-720) "$bin" "${args[@]}" --window 720x1280 --script "$WORK/solve.script" >/dev/null 2>&1 & span=1 ;;
    fireworks-1440) "$bin" "${args[@]}" --window 1440x2560 --script "$WORK/solve.script" >/dev/null 2>&1 & span=1 ;;
  esac
  pid=$!
  if [ "$span" = 1 ]; then
    for _ in $(seq 2000); do grep -q "drain reached" "$log" 2>/dev/null && break; sleep 0.02; done
    grep -q "drain reached" "$log" 2>/dev/null || echo "floor: $state: the water never reached the drain" >&2
  else
    sleep "$from"
  fi
  a=$(runtime "$pid")
  sleep "$span"
  b=$(runtime "$pid")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  percent "$a" "$b" "$span"
}

# shellcheck disable=SC2206  # the lists are words
ROWS=(floor ${STATES:-spray fireworks-720 fireworks-1440})
# shellcheck disable=SC2206
GAME_ARGS=(${AQ_ARGS:-}) PAIR_GAME_ARGS=(${PAIR_ARGS:-})
declare -A VALS
for run in $(seq "$RUNS"); do
  for state in "${ROWS[@]}"; do
    v=$(measure "$GAME" "$state" "${GAME_ARGS[@]}"); VALS[$state]+="$v "
    echo "run $run $state: $v %" >&2
    if [ -n "$PAIR" ] && [ "$state" != floor ]; then
      v=$(measure "$PAIR" "$state" "${PAIR_GAME_ARGS[@]}"); VALS[pair-$state]+="$v "
      echo "run $run pair $state: $v %" >&2
    fi
  done
done

med() { tr ' ' '\n' <<<"${VALS[$1]}" | grep . | median; }
# ratio A B: the median of run by run A / B (the runs in the same order).
ratio() {
  paste <(tr ' ' '\n' <<<"${VALS[$1]}" | grep .) <(tr ' ' '\n' <<<"${VALS[$2]}" | grep .) |
    awk '$2 > 0 { printf "%.3f\n", $1 / $2 }' | median
}
echo "floor: $RUNS runs, medians in % of one core; x floor: the median of each run's figure over that run's floor;"
echo "  $(nproc --all) cores ($(nproc) for this run), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "game: $GAME${PAIR:+; pair: $PAIR}"
printf '%-20s %8s %9s %s\n' state "CPU %" "x floor" "runs"
json="{\"runs\":$RUNS,\"cores\":$(nproc --all),\"ours\":$(nproc)"
for state in "${ROWS[@]}"; do
  m=$(med "$state") r=$(ratio "$state" floor)
  printf '%-20s %8.2f %9.2f %s\n' "$state" "$m" "$r" "${VALS[$state]}"
  json+=",\"$state\":$m,\"$state-x-floor\":$r"
  if [ -n "$PAIR" ] && [ "$state" != floor ]; then
    p=$(med "pair-$state") pr=$(ratio "pair-$state" floor) px=$(ratio "pair-$state" "$state")
    printf '%-20s %8.2f %9.2f %s(x this build: %.2f)\n' "pair $state" "$p" "$pr" "${VALS[pair-$state]}" "$px"
    json+=",\"pair-$state\":$p,\"pair-$state-x-floor\":$pr,\"pair-$state-x-game\":$px"
  fi
done
echo "JSON $json}"
