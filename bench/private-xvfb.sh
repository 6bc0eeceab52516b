# Sourced by the measurement scripts that need a real window.
#   private_xvfb FIRST LAST
# starts an Xvfb of its own on the first free display from :FIRST to :LAST,
# waits for it, exports DISPLAY and sets XVFB_PID; the caller's EXIT trap
# stops it by that PID.
private_xvfb() {
  local n
  for n in $(seq "$1" "$2"); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 800x1400x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
    export DISPLAY=":$n"
    return 0
  done
  echo "no free X display from :$1 to :$2" >&2
  return 1
}
