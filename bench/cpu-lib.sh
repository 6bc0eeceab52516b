# shellcheck shell=bash
# The CPU counting and the scripts bench/idle-cpu.sh and bench/floor.sh share.
# Sourced; the caller sets -euo pipefail.

# Nanoseconds run by all the process' threads (the scheduler's own count: a
# tick count would round each wake-up of a frame to whole ticks).
runtime() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { print s }'; }
# percent A B SECONDS: the runtime from A to B in % of one core.
percent() { awk -v a="$1" -v b="$2" -v s="$3" 'BEGIN { printf "%.2f\n", 100 * (b - a) / 1e9 / s }'; }
median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

# write_scripts DIR: the game's scripts for the states, into DIR:
#   closed.script  a tap on the valve closes it
#   idle.script    nothing touched
#   solve.script   the taps that turn beginner 1's path into place from the
#                  angles seed 4 deals, each turn over before the next tap
write_scripts() {
  printf 'wait 200\ntap-object upperbarlink/valve\n' >"$1/closed.script"
  printf 'wait 1\n' >"$1/idle.script"
  {
    echo "wait 100"
    local t cell taps
    for t in 4,6:3 3,7:3 2,5:1 3,5:1 3,4:1 3,3:2 4,3:2 4,2:1 3,2:1 2,2:2 2,1:3 4,0:1 5,0:2; do
      cell=${t%:*} taps=${t#*:}
      for _ in $(seq "$taps"); do printf 'tap-object Board/Pipe dx=%s dy=%s\nwait 32\n' "${cell%,*}" "${cell#*,}"; done
    done
    echo "wait 600"
  } >"$1/solve.script"
}
