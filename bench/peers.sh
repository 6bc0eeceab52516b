#!/usr/bin/env bash
# The game beside its genre peers, in one run under one private Xvfb: time
# from exec to the first drawn frame, resident memory, and CPU while nothing is
# touched, for the launch (loading screen), the Game scene (beginner level 1,
# its water spraying out of the open end) and the home screen, each start with
# a fresh data folder (the raster cache stays, as on a player's machine).
# Then the same figures as ratios to sgt-net's (below 1: the game does better).
#
# usage: bench/peers.sh [--runs N] [--idle S] [GAME]
#   PEER_BENCH  the peer-bench script (default: ../shared/bench/peer-bench.sh
#               beside the project)
# Installs sgt-puzzles (the peer) when it is missing and apt can.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
RUNS=15 IDLE=10 GAME=""
while [ $# -gt 0 ]; do case "$1" in
  --runs) RUNS=$2; shift 2;; --idle) IDLE=$2; shift 2;;
  -h|--help) sed -n 2,12p "$0"; exit 0;;
  *) GAME=$1; shift;; esac; done
GAME="$(realpath "${GAME:-$ROOT/build/aqueduct}")"
PEER_BENCH="${PEER_BENCH:-$ROOT/../shared/bench/peer-bench.sh}"
[ -f "$PEER_BENCH" ] || { echo "peers: no peer-bench script at $PEER_BENCH (set PEER_BENCH)" >&2; exit 2; }
[ -x "$GAME" ] || { echo "peers: no game binary at $GAME (build it first)" >&2; exit 2; }
if [ ! -x /usr/games/sgt-net ]; then
  source "$ROOT/scripts/lib.sh"
  ensure_packages sgt-puzzles || true
fi

DISP=""
for n in $(seq 120 150); do [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ] && DISP=":$n" && break; done
WORK="$(mktemp -d /tmp/aqueduct-peers.XXXXXX)"
OUT="$WORK/table.txt"
W="--window 720x1280 --data-dir @FRESH@"
bash "$PEER_BENCH" --runs "$RUNS" --idle "$IDLE" --screen 800x1400x24 --display "$DISP" --workdir "$WORK/run" \
  --also "NAME=aq-launch $GAME $W" "Aqueduct" \
  --also "NAME=aq-game $GAME $W --scene Game --pack beginner --level 1" "Aqueduct" \
  --also "NAME=aq-home $GAME $W --scene Home" "Aqueduct" | tee "$OUT"

echo
echo "ratios to sgt-net (first drawn frame by median; resident memory; idle CPU in % of a core):"
awk '
  function med(f,  a) { split(f, a, "/"); return a[2] }
  $1 == "sgt-net" { base_draw = med($4); base_rss = $7; base_cpu = $8 }
  $1 ~ /^aq-/ { name[++n] = $1; draw[n] = med($4); rss[n] = $7; cpu[n] = $8 }
  END {
    if (!base_draw) { print "  (no sgt-net row: is sgt-puzzles installed?)"; exit }
    printf "  %-10s %12s %10s %10s\n", "row", "first_draw", "RSS", "idle CPU"
    for (i = 1; i <= n; i++)
      printf "  %-10s %8.0f ms %5.2fx %6.1f MiB %5.2fx %8.2f%% (sgt-net %.2f%%)\n",
             name[i], draw[i], draw[i] / base_draw, rss[i], rss[i] / base_rss, cpu[i], base_cpu
  }' "$OUT"
echo "screenshots and raw lines: $WORK/run"
