#!/usr/bin/env bash
# Builds the web version (web/build.sh) and plays it in Debian's headless Chromium against the
# desktop build (web/test.mjs), served on 127.0.0.1 only. Bounded: the whole run stops after
# KAVEL_WEB_TEST_MINUTES (40 by default), a cold machine's library builds included.
#   KAVEL_WEB_TEST=0 skips it (./test calls this script).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ "${KAVEL_WEB_TEST:-1}" = 0 ]; then echo "web test: skipped (KAVEL_WEB_TEST=0)"; exit 0; fi
out="${KAVEL_WEB_BUILD:-$root/build-web}"
cache="${KAVEL_WEB_CACHE:-/var/cache/kavel/web}"
start=$SECONDS
limit=$(( ${KAVEL_WEB_TEST_MINUTES:-40} * 60 ))

timeout "$limit" "$root/web/build.sh"

# The browser driver, from the npm registry into the cache outside the clone.
modules="$cache/node/node_modules"
if [ ! -d "$modules/playwright-core" ]; then
  mkdir -p "$cache/node"
  npm install --silent --no-audit --no-fund --prefix "$cache/node" playwright-core@1.64.1 >/dev/null
fi

# The desktop's answers, with the same window size, seed, clock and fixed steps.
work="$out/test"
rm -rf "$work" && mkdir -p "$work"
kavel="$out/host/kavel"
assets="$out/host/assets"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
common=(--fixed-step --window 1280x720 --seed 7 --clock "2026-12-22 10:00:00" --assets "$assets")
"$kavel" "${common[@]}" --data-dir "$work/native" --script "$root/tests/play/first_quests.script" --seconds 225 \
  --dump "$work/native-dump.json" 2> "$work/native-log.txt"
sqlite3 "$work/native/kavel.db" "SELECT key, kind, value FROM prefs ORDER BY key" > "$work/native-store.txt"
grep -ciE 'warning|error' "$work/native-log.txt" > "$work/native-warnings.txt" || true
"$kavel" "${common[@]}" --data-dir "$work/shot-menu" --scene Menu --seconds 2 --screenshot "$work/native-menu.png" 2>/dev/null
"$kavel" "${common[@]}" --data-dir "$work/shot-town" --scene GamePlay --seconds 3 --screenshot "$work/native-town.png" 2>/dev/null

left=$(( limit - (SECONDS - start) ))
[ "$left" -gt 60 ] || left=60
KAVEL_WEB_NODE_MODULES="$modules" timeout "$left" node "$root/web/test.mjs" "$out/site" "$work"
echo "web test: done in $((SECONDS - start)) s"
