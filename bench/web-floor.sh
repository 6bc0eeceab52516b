#!/usr/bin/env bash
# The web build's CPU and drawn frames against a floor page, in headless
# chromium as a phone shows it (bench/web-floor.js says what it measures).
#   bench/web-floor.sh [SECONDS] [RUNS]      (default 10 s, 3 runs)
# On the site scripts/web built (WEB_DIR/site, WEB_DIR build-web by default),
# with the playwright-core tests/web/run installs (installed here as there
# when it is missing). Screenshots of each
# state and results.json go to WEB_DIR/bench-web. Not part of any test run:
# the figures depend on the machine and what else runs on it.
# shellcheck source=scripts/lib.sh
source "$(dirname "$0")/../scripts/lib.sh"
WEB_DIR="${WEB_DIR:-$ROOT/build-web}"
[ -f "$WEB_DIR/site/index.html" ] || { echo "web-floor: $WEB_DIR/site: no site (run scripts/web first)" >&2; exit 1; }
# playwright-core as tests/web/run installs it (the same folder, the same stamp).
modules="$WEB_DIR/web-test-modules"
lock="$(sha256sum "$ROOT/tests/web/package-lock.json" | cut -d' ' -f1)"
if [ "$(cat "$modules/stamp" 2>/dev/null)" != "$lock" ]; then
  ensure_packages chromium nodejs
  command -v npm >/dev/null || ensure_packages npm
  rm -rf "$modules"
  mkdir -p "$modules"
  cp "$ROOT/tests/web/package.json" "$ROOT/tests/web/package-lock.json" "$modules/"
  (cd "$modules" && npm ci --no-audit --no-fund --loglevel=error)
  echo "$lock" >"$modules/stamp"
fi
NODE_PATH="$modules/node_modules" node "$ROOT/bench/web-floor.js" "$WEB_DIR/site" "$WEB_DIR/bench-web" "${1:-10}" "${2:-3}"
