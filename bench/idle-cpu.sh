#!/usr/bin/env bash
# CPU time of the game in a real window (a private Xvfb) with nothing touched,
# in % of one core, the median of RUNS runs of each state:
#   closed     beginner 1 at rest with the valve closed (nothing moves), 10 s
#   spray      beginner 1 with the water spraying out of an open end, 10 s
#   loading    the loading screen while its bar fills (no ads), 10 s
#   home       the home screen, 10 s
#   fireworks  beginner 1 solved by taps, each turn over before the next tap:
#              the second after the water reaches the drain (fireworks, every
#              tile pulsing)
#   guide      beginner 1 on a first launch: the guide's hand tapping, 10 s
# The board states but the guide run as for a player who has seen the guide
# (guide_done), so they measure the board alone.
# The idle states are measured from 8 s after the start (the level's turn-in
# has settled), the loading screen from 2 s.
# usage: bench/idle-cpu.sh [GAME] [RUNS] [STATE...]
#   AQ_WINDOW   the window size (default 720x1280; the private screen is 800 x 1400)
#   AQ_ARGS     more arguments for the game (e.g. --software)
set -euo pipefail
GAME="${1:-$(dirname "$0")/../build/aqueduct}"
RUNS="${2:-3}"
shift $(( $# < 2 ? $# : 2 ))
STATES=("$@")
[ ${#STATES[@]} -eq 0 ] && STATES=(closed spray loading home fireworks guide)
WINDOW="${AQ_WINDOW:-720x1280}"
WORK="$(mktemp -d /tmp/aqueduct-idle.XXXXXX)"
# shellcheck source=scripts/lib.sh
source "$(dirname "$0")/../scripts/lib.sh"
start_private_xvfb
trap 'kill $XVFB_PID 2>/dev/null; wait $XVFB_PID 2>/dev/null || true; rm -rf "$WORK"' EXIT
export SDL_AUDIODRIVER=dummy
LEVEL=(--scene Game --pack beginner --level 1 --seed 4)

# shellcheck source=bench/cpu-lib.sh
source "$(dirname "$0")/cpu-lib.sh"
write_scripts "$WORK"

measure() { # state -> % of a core
  local args=(--window "$WINDOW" --data-dir "$WORK/data-$1" --cache-dir "$WORK/cache" --log "$WORK/$1.log")
  local script="$WORK/idle.script"
  local from=8 span=10
  case "$1" in
    closed) args+=("${LEVEL[@]}"); script="$WORK/closed.script" ;;
    spray) args+=("${LEVEL[@]}") ;;
    loading) args+=(--ads fill=0); from=2 ;;
    home) args+=(--scene Home) ;;
    fireworks) args+=("${LEVEL[@]}"); script="$WORK/solve.script"; span=1 ;;
    guide) args+=("${LEVEL[@]}") ;;
  esac
  rm -rf "$WORK/data-$1" "$WORK/$1.log"
  mkdir -p "$WORK/data-$1"
  [ "$1" = guide ] || echo '{"guide_done": 1}' >"$WORK/data-$1/prefs.json"
  # shellcheck disable=SC2086
  "$GAME" "${args[@]}" ${AQ_ARGS:-} --script "$script" >/dev/null 2>&1 &
  local pid=$!
  if [ "$1" = fireworks ]; then
    for _ in $(seq 2000); do grep -q "drain reached" "$WORK/$1.log" 2>/dev/null && break; sleep 0.02; done
  else
    sleep "$from"
  fi
  local a b
  a=$(runtime "$pid")
  sleep "$span"
  b=$(runtime "$pid")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  percent "$a" "$b" "$span"
}

for state in "${STATES[@]}"; do
  vals=$(for _ in $(seq "$RUNS"); do measure "$state"; done)
  echo "$state: $(echo "$vals" | median)% of a core (runs: $(tr '\n' ' ' <<<"$vals" | sed 's/ $//'))"
done
