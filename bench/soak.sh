#!/usr/bin/env bash
# Soak: one headless game left on a level for SOAK_SECONDS of wall time
# (default 3600) with the water spraying, a monkey's events (support/Monkey.h,
# through monkey-script) every few seconds and the simulated network filling
# half its ads. Prints the game's resident memory (VmRSS) at the start, its
# peak and at the end, and the growth from start to end in percent (the aim:
# under 1 %). Not part of CI: it is a measurement.
#
#   SOAK_SECONDS  how long to run (default 3600)
#   SOAK_SEED     the monkey's and the game's seed (default 1)
#   BUILD_DIR     the build to run (default build)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
SECONDS_WANTED="${SOAK_SECONDS:-3600}"
SEED="${SOAK_SEED:-1}"
GAME="$BUILD_DIR/aqueduct"
MONKEY="$BUILD_DIR/tests/monkey-script"
for exe in "$GAME" "$MONKEY"; do
  [[ -x "$exe" ]] || { echo "soak: $exe is missing: build first (cmake --build $BUILD_DIR)" >&2; exit 1; }
done

WORK="$(mktemp -d "${TMPDIR:-/tmp}/aq-soak.XXXXXX")"
GAME_PID=""
cleanup() {
  if [[ -n "$GAME_PID" ]] && kill -0 "$GAME_PID" 2>/dev/null; then kill "$GAME_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
ARGS=(--headless --scene Game --pack beginner --level 1 --seed "$SEED" --ads "fill=0.5,seed=$SEED"
      --data-dir "$WORK/data" --cache-dir "$WORK/cache")

# The board's controls, from a dump once the tiles have turned into place.
printf 'wait 90\ndump %s\n' "$WORK/board.json" >"$WORK/look.script"
"$GAME" "${ARGS[@]}" --script "$WORK/look.script" 2>/dev/null

# One cycle: a burst of monkey events (no back key, and never on the valve or
# the back button, so the board stays up and the water on), a drawn frame
# (headless frames are drawn only when asked), then a long stretch of
# spraying water. Headless frames cost about a microsecond when nothing is
# drawn, so an hour of wall time is years of game time; a burst every few
# seconds keeps the script (read whole at the start) small.
EVENTS=100
CYCLE_SECONDS=6
cycle() {
  "$MONKEY" --seed "$1" --events "$EVENTS" --no-back --dump "$WORK/board.json" --avoid valve --avoid BackButton
  echo "screenshot $WORK/frame.png"
  echo "wait $2"
}

# How fast frames go on this machine, to size the waits and the script.
cycle "$SEED" 3000000 >"$WORK/calibrate.script"
start_ns=$(date +%s%N)
"$GAME" "${ARGS[@]}" --script "$WORK/calibrate.script" 2>/dev/null
calibrate_ms=$(( ($(date +%s%N) - start_ns) / 1000000 ))
(( calibrate_ms > 0 )) || calibrate_ms=1
wait_frames=$(( 3000000 * CYCLE_SECONDS * 1000 / calibrate_ms ))
(( wait_frames < 2000000000 )) || wait_frames=2000000000
cycles=$(( SECONDS_WANTED * 3 / (2 * CYCLE_SECONDS) + 2 ))  # more than it needs: stopped on time
echo "soak: ${SECONDS_WANTED}s; 3,000,000 frames took ${calibrate_ms} ms here: $cycles cycles of $EVENTS events and $wait_frames frames"
for ((i = 0; i < cycles; ++i)); do cycle $((SEED * 100000 + i)) "$wait_frames"; done >"$WORK/soak.script"

rm -rf "$WORK/data"
"$GAME" "${ARGS[@]}" --script "$WORK/soak.script" --log "$WORK/log.txt" 2>"$WORK/stderr.txt" &
GAME_PID=$!

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$GAME_PID/status" 2>/dev/null || true; }
sleep 1
start_kb=$(rss)
peak_kb=$start_kb
end_kb=$start_kb
began=$(date +%s)
while kill -0 "$GAME_PID" 2>/dev/null && (( $(date +%s) - began < SECONDS_WANTED )); do
  sleep 1
  now_kb=$(rss)
  [[ -n "$now_kb" ]] || break
  end_kb=$now_kb
  (( now_kb > peak_kb )) && peak_kb=$now_kb
done
ran=$(( $(date +%s) - began + 1 ))
if kill -0 "$GAME_PID" 2>/dev/null; then
  kill "$GAME_PID"
  wait "$GAME_PID" 2>/dev/null || true
  how="stopped after ${ran}s"
else
  wait "$GAME_PID" && how="finished its script after ${ran}s" || how="EXITED WITH $? after ${ran}s"
fi
GAME_PID=""

frames=$(grep -o '^\[frame [0-9]*\]' "$WORK/log.txt" | tail -1 | tr -dc 0-9)
growth=$(awk -v s="$start_kb" -v e="$end_kb" 'BEGIN { printf "%.2f", (e - s) * 100 / s }')
echo "soak: the game $how, ${frames:-?} frames logged"
echo "soak: VmRSS start ${start_kb} kB, peak ${peak_kb} kB, end ${end_kb} kB, growth ${growth} %"
if grep -q "ERROR: AddressSanitizer\|runtime error:" "$WORK/stderr.txt"; then
  echo "soak: sanitizer report:" >&2
  cat "$WORK/stderr.txt" >&2
  exit 1
fi
