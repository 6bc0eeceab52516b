# Shared by scripts/play, scripts/test and .ci/run: installs what is missing
# and configures a build directory.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

BUILD_PACKAGES=(cmake g++ make pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
                libpng-dev nlohmann-json3-dev fonts-dejavu-core libgtest-dev libgmock-dev googletest libbenchmark-dev)

# ensure_packages PKG... : installs the Debian packages that are not installed yet.
ensure_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}" >&2
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# configure DIR [cmake args...]
configure() {
  local dir="$1"; shift
  cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
}

# start_private_xvfb [SCREEN] : starts an Xvfb of its own (SCREEN, default
# 800x1400x24) on a display the server picks itself (-displayfd: two runs side
# by side never take the same one), waits until it accepts clients, exports
# DISPLAY and sets XVFB_PID; the caller stops it by that PID. Fails when the
# server exits before naming its display.
start_private_xvfb() {
  local screen="${1:-800x1400x24}" named
  named="$(mktemp /tmp/aqueduct-xvfb.XXXXXX)"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$named" >/dev/null 2>&1 &
  XVFB_PID=$!
  # The server writes its display number once it is ready for clients.
  until grep -q . "$named"; do
    if ! kill -0 "$XVFB_PID" 2>/dev/null; then
      rm -f "$named"
      echo "Xvfb exited before naming its display" >&2
      return 1
    fi
    sleep 0.05
  done
  export DISPLAY=":$(head -n1 "$named")"
  rm -f "$named"
}

# start_private_desktop SCREEN LOGFILE : a private Xvfb (as above) with a
# window manager on it (openbox, its own configuration only: none of the
# machine's autostart), once the manager has taken the screen. Sets XVFB_PID
# and WM_PID; stop_private_desktop stops both.
start_private_desktop() {
  start_private_xvfb "$1" || return 1
  openbox --sm-disable --config-file /dev/null >"$2" 2>&1 &
  WM_PID=$!
  local _
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    kill -0 "$WM_PID" 2>/dev/null || break
    sleep 0.05
  done
  echo "openbox never took the screen $DISPLAY ($2):" >&2
  cat "$2" >&2
  return 1
}
stop_private_desktop() {
  local pid
  for pid in ${WM_PID:-} ${XVFB_PID:-}; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  WM_PID="" XVFB_PID=""
}
