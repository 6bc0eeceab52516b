#!/usr/bin/env bash
# The fuzz targets for longer than CI gives them (FUZZ_SECONDS, default 300
# each), then a table: executions, executions a second, coverage (libFuzzer's
# cov: edges reached, ft: features) and the time to ten million executions at
# that rate on this machine. The corpus grows in the build folder from run to
# run, so a second run starts where the first stopped. It fuzzes on past
# findings (FUZZ_KEEP_GOING=1), so a known crash does not cut a target short;
# they still fail the run. One target at a time (FUZZ_JOBS=1 unless set), so a
# target's rate is its own and compares with earlier runs.
# usage: bench/fuzz-long.sh [TARGET...]   (as fuzz/run)
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
FUZZ_SECONDS="${FUZZ_SECONDS:-300}" FUZZ_KEEP_GOING="${FUZZ_KEEP_GOING:-1}" FUZZ_BUILD_DIR="$BUILD" FUZZ_JOBS="${FUZZ_JOBS:-1}" \
  "$ROOT/fuzz/run" "$@"
status=$?
[ -f "$BUILD/fuzz-summary.tsv" ] || exit "$status"
echo
awk -F'\t' 'NR == 1 {
    printf "%-18s %7s %12s %9s %6s %7s %7s %14s  %s\n", "target", "seconds", "execs", "execs/s", "cov", "ft",
           "corpus", "10 M execs in", "result"
    next
  }
  {
    eta = $4 > 0 ? sprintf("%11.1f min", 1e7 / $4 / 60) : sprintf("%15s", "?")
    printf "%-18s %7d %12d %9d %6s %7s %7s %s  %s\n", $1, $2, $3, $4, $5, $6, $7, eta, $8
  }' "$BUILD/fuzz-summary.tsv"
exit "$status"
