#!/usr/bin/env bash
# Draws docs/images/screen_*.png: the town at quest 5 on a 19.5:9 phone with a cutout of 100 px on
# the left, on a 16:9 screen and on a 4:3 tablet, and the shop on the phone and the tablet. Uses
# the window build on SDL's offscreen driver (no display needed).
#   tools/screens.sh [KAVEL]      (default: build-test/kavel)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kavel="${1:-$root/build-test/kavel}"
out="$root/docs/images"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
printf 'at 0.5 keydown Right\nat 3.0 keyup Right\n' > "$work/walk.script"
save() {  # a fresh save standing at quest 5, past the opening
  rm -rf "$work/d" && mkdir -p "$work/d"
  sqlite3 "$work/d/kavel.db" "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, value);
    INSERT INTO prefs VALUES('CurrentQuestIndex',0,5),('FirstDialogue',0,1),('IsFirstTime',0,1),('Coins',0,100);"
}
shot() {  # NAME SCENE SECONDS WINDOW [more kavel arguments]
  local name="$1" scene="$2" seconds="$3" window="$4"
  shift 4
  save
  "$kavel" --window "$window" --fixed-step --fps 60 --seed 1 --clock "2026-12-22 10:00:00" --data-dir "$work/d" \
    --scene "$scene" --seconds "$seconds" --screenshot "$out/$name.png" "$@" 2> "$work/log.txt" \
    || { tail -3 "$work/log.txt" >&2; exit 1; }
  echo "$out/$name.png"
}
shot screen_19.5x9_cutout GamePlay 4 2340x1080 --safe-area 100,0,0,0 --script "$work/walk.script"
shot screen_16x9 GamePlay 4 1920x1080 --script "$work/walk.script"
shot screen_4x3 GamePlay 4 1600x1200 --script "$work/walk.script"
shot screen_shop_19.5x9_cutout Torvan 3 2340x1080 --safe-area 100,0,0,0
shot screen_shop_4x3 Torvan 3 1600x1200
