#!/usr/bin/env bash
# Runs the built game headless the way a player's machine or CI would, and checks what it leaves
# behind: the dump, the saved store (read with sqlite3) and the exit status.
#   headless_run_test.sh KAVEL ASSETS CASE
set -euo pipefail
kavel="$1"
assets="$2"
case_name="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
json() { python3 -c "import json,sys; d=json.load(open('$1')); print($2)"; }

case "$case_name" in
  splash-opens-menu)
    "$kavel" --headless --assets "$assets" --data-dir "$work/d" --seconds 5 --dump "$work/out.json"
    [ "$(json "$work/out.json" "' '.join(d['loadedScenes'])")" = "Core Menu" ] || fail "Menu not loaded beside the splash"
    # Before 3 s (2 s wait + 1 s fade) the menu is not there yet.
    "$kavel" --headless --assets "$assets" --data-dir "$work/d2" --seconds 2.5 --dump "$work/early.json"
    [ "$(json "$work/early.json" "' '.join(d['loadedScenes'])")" = "Core" ] || fail "Menu loaded too early"
    ;;
  store-persists)
    "$kavel" --headless --assets "$assets" --data-dir "$work/d" --seconds 4
    [ "$(sqlite3 "$work/d/kavel.db" "SELECT value FROM prefs WHERE key='Coins'")" = 1000 ] || fail "first grant not saved"
    sqlite3 "$work/d/kavel.db" "UPDATE prefs SET value=777 WHERE key='Coins'"
    "$kavel" --headless --assets "$assets" --data-dir "$work/d" --seconds 4 --dump "$work/out.json"
    [ "$(json "$work/out.json" "d['store']['Coins']")" = 777 ] || fail "stored balance not read back"
    json "$work/out.json" "[t['text'] for t in d['visibleTexts'] if t['path'].endswith('CoinText')]" | grep -q "'۷۷۷'" \
      || fail "coin text does not show the stored balance"
    ;;
  signals-commit)
    # A system stop (TERM), a closed terminal (HUP) and Ctrl+C (INT) each commit and quit.
    # Straight into the menu, whose wallet writes the first grant in its first frame: the write
    # does not wait for the splash, which a loaded machine may not have finished in half a second.
    for sig in TERM HUP INT; do
      "$kavel" --headless --assets "$assets" --data-dir "$work/$sig" --fps 60 --scene Menu &
      pid=$!
      for _ in $(seq 1 100); do [ -f "$work/$sig/kavel.db" ] && break; sleep 0.05; done
      sleep 1.5  # past the content check and the first scene, even on a busy machine
      kill -"$sig" "$pid"
      wait "$pid" || fail "kavel did not exit cleanly on SIG$sig"
      [ "$(sqlite3 "$work/$sig/kavel.db" "SELECT value FROM prefs WHERE key='IsFirstTime'")" = 1 ] || fail "store not committed on SIG$sig"
      [ "$(sqlite3 "$work/$sig/kavel.db" "PRAGMA integrity_check")" = ok ] || fail "store damaged on SIG$sig"
    done
    # A stop during the start (the content just checked; the store, the scene and the loop not yet
    # there) is kept and honoured: a clean exit, not the signal's default death.
    for sig in TERM HUP; do
      "$kavel" --headless --assets "$assets" --data-dir "$work/early-$sig" --fps 60 --scene Menu &
      pid=$!
      for _ in $(seq 1 2000); do [ -f "$work/early-$sig/content-checked.txt" ] && break; sleep 0.005; done
      kill -"$sig" "$pid"
      set +e
      wait "$pid"
      code=$?
      set -e
      [ "$code" = 0 ] || fail "SIG$sig early in the start ended kavel with status $code"
      if [ -f "$work/early-$sig/kavel.db" ]; then
        [ "$(sqlite3 "$work/early-$sig/kavel.db" "PRAGMA integrity_check")" = ok ] || fail "store damaged on an early SIG$sig"
      fi
    done
    ;;
  autoplay)
    # The autoplay player from a new install to the end of the story: the store says the story is
    # over and the menu offers a new game. Under one seed two runs leave the same dump.
    "$kavel" --headless --autoplay --seed 3 --assets "$assets" --data-dir "$work/d" --seconds 20000 \
      --dump "$work/end.json" 2> "$work/err.txt" || { tail -5 "$work/err.txt" >&2; fail "the autoplay run did not exit cleanly"; }
    db="$work/d/kavel.db"
    q() { sqlite3 "$db" "SELECT value FROM prefs WHERE key='$1'"; }
    [ "$(q isGameEnded)" = 1 ] || fail "the story was not saved as ended (quest $(q CurrentQuestIndex))"
    [ "$(q CurrentQuestIndex)" = "$(json "$assets/story/quests.json" "len(d['quests'])")" ] || fail "quest index $(q CurrentQuestIndex)"
    [ -n "$(q ShagerdType)" ] && [ "$(q ShagerdType)" != None ] || fail "the apprentice was never hired"
    json "$work/end.json" "[t['text'] for t in d['visibleTexts'] if t['path'].startswith('MenuCanvas/NewGameButton')]" \
      | grep -q 'بازی تازه' || fail "the menu does not offer a new game"
    grep -q 'autoplay: the story is over' "$work/err.txt" || fail "no closing line"
    [ "$(sqlite3 "$db" "PRAGMA integrity_check")" = ok ] || fail "store damaged"
    for run in a b; do
      "$kavel" --headless --autoplay --seed 5 --assets "$assets" --data-dir "$work/$run" --seconds 300 \
        --clock "2026-12-22 10:00:00" --dump "$work/$run.json" 2> /dev/null || fail "run $run did not exit cleanly"
    done
    cmp "$work/a.json" "$work/b.json" || fail "two runs under one seed differ"
    ;;
  second-copy-refused)
    # Two copies on one data folder: the second says so and does not start; the first plays on.
    "$kavel" --headless --assets "$assets" --data-dir "$work/d" --fps 60 2> /dev/null &
    pid=$!
    for _ in $(seq 1 100); do [ -f "$work/d/kavel.db" ] && break; sleep 0.05; done
    set +e
    "$kavel" --headless --assets "$assets" --data-dir "$work/d" --frames 1 2> "$work/err.txt"
    code=$?
    set -e
    kill -TERM "$pid"
    wait "$pid" || fail "the first copy did not exit cleanly"
    [ "$code" = 1 ] || fail "the second copy exited with $code, expected 1"
    grep -q "already running on the save in $work/d" "$work/err.txt" || { cat "$work/err.txt" >&2; fail "no clear message"; }
    [ "$(sqlite3 "$work/d/kavel.db" "PRAGMA integrity_check")" = ok ] || fail "store damaged"
    ;;
  corrupt-store-moved-aside)
    mkdir -p "$work/d"
    printf 'this is not a database, but a player might still want it back' > "$work/d/kavel.db"
    "$kavel" --headless --assets "$assets" --data-dir "$work/d" --seconds 4 2> "$work/err.txt"
    broken=$(ls "$work/d" | grep '^kavel.db.broken-' | head -n 1)
    [ -n "$broken" ] || fail "broken store not moved aside"
    grep -q 'not a database, but a player' "$work/d/$broken" || fail "moved-aside file lost its bytes"
    grep -q 'error' "$work/err.txt" || fail "no error line"
    [ "$(sqlite3 "$work/d/kavel.db" "SELECT value FROM prefs WHERE key='Coins'")" = 1000 ] || fail "new store not working"
    ;;
  content-errors-refuse-start)
    cp -r "$assets" "$work/assets"
    python3 - "$work/assets/scenes/Menu.json" <<'PY'
import json, sys
p = sys.argv[1]
d = json.load(open(p))
d["objects"][0]["components"][0]["orthographicSize"] = "big"
d["objects"][1]["components"].append({"type": "CoinManager", "_coinText": "No/Such/Text"})
json.dump(d, open(p, "w"))
PY
    set +e
    "$kavel" --check-content --assets "$work/assets" > "$work/out.txt" 2> "$work/err.txt"
    code=$?
    "$kavel" --headless --assets "$work/assets" --data-dir "$work/d" --frames 1 2> "$work/err2.txt"
    code2=$?
    set -e
    [ "$code" = 2 ] || fail "--check-content exit $code, expected 2"
    grep -q 'Menu.json: /objects/0/components/0/orthographicSize: expected a number' "$work/err.txt" || fail "wrong-type error missing"
    grep -q -E 'Menu.json: /objects/1/components/[0-9]+/_coinText: no object at "No/Such/Text"' "$work/err.txt" || fail "dangling reference error missing"
    [ "$code2" = 2 ] || fail "the game started on broken content"
    [ ! -f "$work/d/kavel.db" ] || fail "the game opened the store on broken content"
    ;;
  loaded-scene-not-listed)
    # A scene that the code loads, or that a scene setting names, must be in the scene list.
    cp -r "$assets" "$work/assets"
    python3 - "$work/assets/scenes/build.json" <<'PY'
import json, sys
p = sys.argv[1]
d = json.load(open(p))
d["scenes"].remove("Torvan")
json.dump(d, open(p, "w"))
PY
    set +e
    "$kavel" --check-content --assets "$work/assets" > /dev/null 2> "$work/err.txt"
    code=$?
    set -e
    [ "$code" = 2 ] || fail "--check-content exit $code, expected 2"
    grep -q 'assets/scenes/build.json: /scenes: the game loads "Torvan", which is not listed' "$work/err.txt" \
      || fail "the scene the code loads is not named"
    grep -q -E 'GamePlay.json: /objects/[0-9/a-z]+/components/[0-9]+/shopScene: the game loads "Torvan", which is not listed' "$work/err.txt" \
      || fail "the work panel's shop scene is not named"
    ;;
  usage-errors)
    set +e
    "$kavel" --no-such-flag > /dev/null 2> "$work/err.txt"; a=$?
    "$kavel" --frames many > /dev/null 2>> "$work/err.txt"; b=$?
    "$kavel" --clock "yesterday" --headless --assets "$assets" --frames 1 > /dev/null 2>> "$work/err.txt"; c=$?
    set -e
    [ "$a$b$c" = 222 ] || fail "exit codes $a $b $c, expected 2 2 2"
    grep -q 'usage: kavel' "$work/err.txt" || fail "no usage text"
    "$kavel" --help | grep -q -- '--check-content' || fail "--help does not list the flags"
    "$kavel" --help | grep -q -- '--list-components' || fail "--help does not list --list-components"
    ;;
  story-content-errors)
    # The shipped story checks clean; broken quests, lines and trigger lists are named exactly.
    "$kavel" --check-content --assets "$assets" > /dev/null 2> "$work/clean.txt" || { cat "$work/clean.txt" >&2; fail "the shipped content does not check clean"; }
    cp -r "$assets" "$work/assets"
    python3 - "$work/assets" <<'PY'
import json, sys
root = sys.argv[1]
names = json.load(open(root + "/story/quests.json"))["quests"]
q = root + "/story/quests/" + names[1] + ".json"
d = json.load(open(q)); d["afterBuyDialogues"] = ["no_such_dialogue"]; json.dump(d, open(q, "w"))
f = root + "/story/dialogues/trigger_0.json"
d = json.load(open(f)); d["dialogueDetails"][1]["character"] = "Nobody"; json.dump(d, open(f, "w"))
scene = root + "/scenes/GamePlay.json"
d = json.load(open(scene))
def walk(objs):
    for o in objs:
        for c in o.get("components", []):
            if c["type"] == "Zemo_DialogueTriggerManager":
                c["dialoguesTrigger"] = c["dialoguesTrigger"][:5]
            if c["type"] == "SkeletonAnimation" and o["name"] == "Look" and not walk.broke:
                c["animation"] = "dance"
                walk.broke = True
        walk(o.get("children", []))
walk.broke = False
walk(d["objects"]); json.dump(d, open(scene, "w"))
PY
    set +e
    "$kavel" --check-content --assets "$work/assets" > /dev/null 2> "$work/err.txt"
    code=$?
    set -e
    [ "$code" = 2 ] || fail "--check-content exit $code on a broken story"
    grep -q -E "quests/$(python3 -c "import json;print(json.load(open('$assets/story/quests.json'))['quests'][1])").json: /afterBuyDialogues/0: no dialogue \"no_such_dialogue\"" "$work/err.txt" || fail "missing dialogue not named"
    grep -q -E 'dialogues/trigger_0.json: /dialogueDetails/1/character: expected one of' "$work/err.txt" || fail "unknown speaker not named"
    grep -q -E 'GamePlay.json: /objects/[0-9/a-z]+/components/0/animation: skeleton "walk_[a-z_]+" has no animation "dance"' "$work/err.txt" || fail "unknown animation not named"
    grep -q -E 'GamePlay.json: /objects/[0-9]+/components/[0-9]+/dialoguesTrigger: the story activates triggers up to number 9; only 5 are listed' "$work/err.txt" || fail "short trigger list not named"
    ;;
  first-quests)
    # A new install, played with taps and the walk buttons only through the first quests that the
    # starting 1000 coins pay for (three of them), with quest 4's trip to the shop and back; then
    # the saved store is read back.
    script="$(dirname "$0")/play/first_quests.script"
    "$kavel" --headless --assets "$assets" --data-dir "$work/d" --script "$script" --seconds 225 \
      --seed 5489 --clock "2026-12-22 10:00:00" 2> "$work/err.txt" || fail "the play-through did not exit cleanly"
    db="$work/d/kavel.db"
    q() { sqlite3 "$db" "SELECT value FROM prefs WHERE key='$1'"; }
    [ "$(q CurrentQuestIndex)" = 6 ] || fail "quest index $(q CurrentQuestIndex), expected 6"
    [ "$(q Coins)" = 100 ] || fail "coins $(q Coins), expected 1000 - 200 - 300 - 400 = 100"
    [ "$(q IsFirstTime)" = 1 ] || fail "starting grant not recorded"
    [ "$(q FirstDialogue)" = 1 ] || fail "opening not recorded"
    [ "$(q CurrentIndex)" = 3 ] || fail "dialogue trigger $(q CurrentIndex), expected 3 for quest 6"
    q LastExitTime | grep -q '^2026-12-22 10:0[0-9]:[0-9][0-9]$' || fail "LastExitTime '$(q LastExitTime)'"
    [ "$(sqlite3 "$db" "PRAGMA integrity_check")" = ok ] || fail "store damaged"
    ;;
  shift-from-town)
    # A saved game at quest 5 with 100 coins; the script walks to Mirza's grocery, works a whole
    # shift there and comes back. The wallet grows by exactly what the shift earned.
    mkdir -p "$work/d"
    sqlite3 "$work/d/kavel.db" "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, value);
      INSERT INTO prefs VALUES('CurrentQuestIndex',0,5),('FirstDialogue',0,1),('IsFirstTime',0,1),('Coins',0,100);"
    script="$(dirname "$0")/play/shift.script"
    "$kavel" --headless --assets "$assets" --data-dir "$work/d" --scene GamePlay --script "$script" --seconds 150 \
      --seed 42 --clock "2026-12-22 10:00:00" --dump "$work/out.json" 2> "$work/err.txt" \
      || fail "the shift did not exit cleanly"
    db="$work/d/kavel.db"
    q() { sqlite3 "$db" "SELECT value FROM prefs WHERE key='$1'"; }
    earned="$(q GameplayCoins)"
    [ -n "$earned" ] && [ "$earned" -gt 0 ] || fail "the shift earned '$earned'"
    [ "$(q Coins)" = $((100 + earned)) ] || fail "coins $(q Coins), expected 100 + $earned"
    [ "$(q CurrentQuestIndex)" = 5 ] || fail "a voluntary shift moved the story to $(q CurrentQuestIndex)"
    [ "$(q Torvan_TutorialShown)" = 1 ] || fail "the closed tutorial was not remembered"
    [ "$(json "$work/out.json" "' '.join(d['loadedScenes'])")" = "GamePlay" ] || fail "not back in the town"
    [ "$(sqlite3 "$db" "PRAGMA integrity_check")" = ok ] || fail "store damaged"
    ! grep -q "no object at" "$work/err.txt" || fail "the script missed a control: $(grep 'no object at' "$work/err.txt" | head -1)"
    ;;
  launches-differ-seed-replays)
    # Without --seed each launch deals its own shop; the seed it logs plays the same run again.
    for run in a b; do
      "$kavel" --headless --assets "$assets" --data-dir "$work/$run" --scene Torvan --seconds 2 \
        --clock "2026-12-22 10:00:00" --dump "$work/$run.json" 2> "$work/$run.txt" || fail "run $run did not exit cleanly"
    done
    seed_a="$(sed -n 's/^info: seed \([0-9]*\)$/\1/p' "$work/a.txt")"
    seed_b="$(sed -n 's/^info: seed \([0-9]*\)$/\1/p' "$work/b.txt")"
    [ -n "$seed_a" ] && [ -n "$seed_b" ] || fail "no seed line logged: $(head -3 "$work/a.txt")"
    [ "$seed_a" != "$seed_b" ] || fail "two launches used the same seed $seed_a"
    ! cmp -s "$work/a.json" "$work/b.json" || fail "two launches dealt the same shift"
    "$kavel" --headless --assets "$assets" --data-dir "$work/c" --scene Torvan --seconds 2 --seed "$seed_a" \
      --clock "2026-12-22 10:00:00" --dump "$work/c.json" 2> "$work/c.txt" || fail "the replay did not exit cleanly"
    grep -qx "info: seed $seed_a" "$work/c.txt" || fail "the replay logged another seed"
    cmp "$work/a.json" "$work/c.json" || fail "--seed $seed_a did not replay the run"
    ;;
  sound-shortcut-same-dump)
    # A headless run moves sound on without mixing it; mixing it (--mix-sound) changes nothing
    # the game does: both scripted runs leave the same dump, byte for byte.
    for name in first_quests shift; do
      for mode in moved mixed; do
        mkdir -p "$work/$name-$mode"
        if [ "$name" = shift ]; then
          sqlite3 "$work/$name-$mode/kavel.db" "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, value);
            INSERT INTO prefs VALUES('CurrentQuestIndex',0,5),('FirstDialogue',0,1),('IsFirstTime',0,1),('Coins',0,100);"
          start=(--scene GamePlay --seconds 150)
        else
          start=(--seconds 225)
        fi
        mix=()
        [ "$mode" = mixed ] && mix=(--mix-sound)
        "$kavel" --headless "${mix[@]}" --assets "$assets" --data-dir "$work/$name-$mode" "${start[@]}" \
          --script "$(dirname "$0")/play/$name.script" --seed 42 --clock "2026-12-22 10:00:00" \
          --dump "$work/$name-$mode.json" 2> /dev/null || fail "$name ($mode) did not exit cleanly"
      done
      cmp "$work/$name-moved.json" "$work/$name-mixed.json" || fail "$name: the dumps differ"
    done
    ;;
  phone)
    # A simulated phone: the window build drawing offscreen on a 2400x1080 screen with a cutout
    # of 130 pixels on the left, its content read from the zip archive, driven by fingers only.
    phone=(--assets "$assets" --window 2400x1080 --safe-area 130,0,0,0 --dpi 400 --fixed-step --fps 60
           --seed 5489 --clock "2026-12-22 10:00:00")
    here="$(dirname "$0")/play"
    # Until the app has gone to the background N times; then the system kills it outright. The
    # scripts do so within 40 s of game time; the run ends by itself after 120 s of it, so a slow
    # machine (or an emulated CPU) waits longer and only a game that never goes there fails.
    run_until_background() {  # N LOG kavel-args...
      local n="$1" log="$2"
      shift 2
      "$kavel" "${phone[@]}" --seconds 120 "$@" 2> "$log" &
      local pid=$!
      until [ "$(grep -c 'went to the background' "$log")" -ge "$n" ]; do
        if ! kill -0 "$pid" 2>/dev/null; then
          [ "$(grep -c 'went to the background' "$log")" -ge "$n" ] && break
          fail "kavel never went to the background $n times in 120 s of game time: $(tail -3 "$log")"
        fi
        sleep 0.1
      done
      kill -KILL "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    }
    q() { sqlite3 "$1" "SELECT value FROM prefs WHERE key='$2'"; }

    # During the opening dialogue: background, low memory, back.
    "$kavel" "${phone[@]}" --data-dir "$work/d1" --script "$here/phone_opening.script" --seconds 12 \
      --screenshot "$work/opening.png" --dump "$work/opening.json" 2> "$work/opening.txt" \
      || fail "the opening run did not exit cleanly: $(tail -3 "$work/opening.txt")"
    [ "$(json "$work/opening.json" "d['inBackground']")" = False ] || fail "still in the background"
    json "$work/opening.json" "[t['path'] for t in d['visibleTexts']]" | grep -q "UI/PausePanel/" \
      || fail "the pause panel is not up after coming back"
    json "$work/opening.json" "[t['path'] for t in d['visibleTexts']]" | grep -q "Dialog" \
      || fail "the dialogue is gone after coming back"
    line="$(grep 'low memory: let go of' "$work/opening.txt")" || fail "no low-memory line"
    images="$(echo "$line" | sed -n 's/.* \([0-9]*\) images.*/\1/p')"
    blocks="$(echo "$line" | sed -n 's/.* \([0-9]*\) textBlocks.*/\1/p')"
    [ $((images + blocks)) -gt 0 ] || fail "low memory let go of nothing: $line"
    python3 "$(dirname "$0")/png_check.py" "$work/opening.png" 2400 1080 130 || fail "something is drawn in the cutout"

    # Right after the first quest's payment the app goes to the background and is killed there.
    run_until_background 1 "$work/payment.txt" --data-dir "$work/d2" --script "$here/phone_payment.script"
    [ "$(q "$work/d2/kavel.db" Coins)" = 800 ] || fail "the payment was lost: coins $(q "$work/d2/kavel.db" Coins)"
    [ "$(q "$work/d2/kavel.db" CurrentQuestIndex)" = 1 ] || fail "quest index $(q "$work/d2/kavel.db" CurrentQuestIndex)"
    [ "$(sqlite3 "$work/d2/kavel.db" "PRAGMA integrity_check")" = ok ] || fail "store damaged"

    # Mid-shift: background and back (the pause menu is up and a tap closes it), then background
    # again and killed there.
    mkdir -p "$work/d3"
    sqlite3 "$work/d3/kavel.db" "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER, value);
      INSERT INTO prefs VALUES('CurrentQuestIndex',0,5),('FirstDialogue',0,1),('IsFirstTime',0,1),('Coins',0,100);"
    run_until_background 2 "$work/shift.txt" --data-dir "$work/d3" --scene GamePlay --seed 42 \
      --script "$here/phone_shift.script"
    [ "$(q "$work/d3/kavel.db" Torvan_TutorialShown)" = 1 ] || fail "the closed tutorial was lost"
    ! grep -q '"Canvas/PausePanel/ResumeButton" is not shown' "$work/shift.txt" \
      || fail "the shop's pause menu was not up on the way back"
    # Every served order was committed as it came; the wallet is paid at the next start, once.
    earned="$(q "$work/d3/kavel.db" GameplayCoins)"
    [ -n "$earned" ] && [ "$earned" -gt 0 ] || fail "the killed shift's count '$earned' was not committed"
    [ "$(q "$work/d3/kavel.db" Coins)" = 100 ] || fail "coins $(q "$work/d3/kavel.db" Coins) before the next start"
    for start in 1 2; do
      "$kavel" --headless --assets "$assets" --data-dir "$work/d3" --scene Menu --frames 30 2> "$work/next.txt" \
        || fail "the start after the killed shift failed: $(tail -3 "$work/next.txt")"
      [ "$(q "$work/d3/kavel.db" Coins)" = $((100 + earned)) ] \
        || fail "start $start: coins $(q "$work/d3/kavel.db" Coins), expected 100 + $earned, paid once"
    done
    [ "$(sqlite3 "$work/d3/kavel.db" "PRAGMA integrity_check")" = ok ] || fail "store damaged"
    for log in opening payment shift; do
      ! grep -q "no object at" "$work/$log.txt" \
        || fail "the $log script names a control that is not there: $(grep "no object at" "$work/$log.txt" | head -1)"
    done
    ;;
  shop-content-errors)
    # A shop whose item pool cannot fill three orders, and a customer's voice line without clips.
    cp -r "$assets" "$work/assets"
    python3 - "$work/assets/scenes/Torvan.json" <<'PY'
import json, sys
p = sys.argv[1]
d = json.load(open(p))
for i, o in enumerate(d["objects"]):
    for j, c in enumerate(o.get("components", [])):
        if c["type"] == "MarketManager":
            c["items"] = c["items"][:3]
            print("market", i, j)
    for k, child in enumerate(o.get("children", [])):
        for j, c in enumerate(child.get("components", [])):
            if c["type"] == "Torvan_CustomersSounds" and k == 0:
                c["dialogs"][1]["audioClips"] = []
                print("voice", i, k, j)
json.dump(d, open(p, "w"), ensure_ascii=False)
PY
    set +e
    "$kavel" --check-content --assets "$work/assets" > "$work/out.txt" 2> "$work/err.txt"
    code=$?
    set -e
    [ "$code" = 2 ] || fail "--check-content exit $code, expected 2"
    grep -q -E 'Torvan.json: /objects/[0-9]+/components/[0-9]+/items: a draw of 3 orders .* at least 4 items; there are 3' "$work/err.txt" \
      || fail "small item pool not named: $(cat "$work/err.txt")"
    grep -q -E 'Torvan.json: /objects/[0-9]+/children/0/components/[0-9]+/dialogs/1/audioClips: a voice line needs at least one clip' "$work/err.txt" \
      || fail "voice line without clips not named: $(cat "$work/err.txt")"
    ;;
  changed-content-checked-again)
    # A start after a clean check skips the full check only while the content is the same: a scene
    # broken since, even one that is not loaded at start, stops the next start, named.
    cp -r "$assets" "$work/assets"
    "$kavel" --headless --assets "$work/assets" --data-dir "$work/d" --frames 1 2> "$work/err.txt" \
      || { cat "$work/err.txt" >&2; fail "the clean content did not start"; }
    [ -s "$work/d/content-checked.txt" ] || fail "the clean check left no stamp"
    "$kavel" --headless --assets "$work/assets" --data-dir "$work/d" --frames 1 2> "$work/err.txt" \
      || fail "the second start on the same content failed"
    python3 - "$work/assets/scenes/Torvan.json" <<'PY'
import json, sys
p = sys.argv[1]
d = json.load(open(p))
d["objects"][0]["components"][0]["noSuchField"] = 1
json.dump(d, open(p, "w"), ensure_ascii=False)
PY
    set +e
    "$kavel" --headless --assets "$work/assets" --data-dir "$work/d" --frames 1 2> "$work/err.txt"
    code=$?
    set -e
    [ "$code" = 2 ] || fail "the game started on content broken since the last check (exit $code)"
    grep -q -E 'Torvan.json: /objects/0/components/0(/noSuchField)?: unknown field "noSuchField"' "$work/err.txt" \
      || fail "the broken scene is not named: $(cat "$work/err.txt")"
    ;;
  ca-bundle-checked-at-start)
    # The certificate bundle the phone passes is read before anything runs: a missing one is named
    # and nothing starts (no save is made); a readable one plays as usual.
    set +e
    "$kavel" --headless --assets "$assets" --data-dir "$work/d" --ca-bundle "$work/none.pem" --frames 1 2> "$work/err.txt"
    code=$?
    set -e
    [ "$code" = 2 ] || fail "a missing bundle exited with $code, expected 2"
    grep -q -- "--ca-bundle: cannot read $work/none.pem" "$work/err.txt" || fail "the bundle is not named: $(cat "$work/err.txt")"
    [ ! -e "$work/d/kavel.db" ] || fail "a save was made by a game that did not start"
    printf -- '-----BEGIN CERTIFICATE-----\n-----END CERTIFICATE-----\n' > "$work/ca.pem"
    "$kavel" --headless --assets "$assets" --data-dir "$work/d" --ca-bundle "$work/ca.pem" --frames 2 \
      || fail "the game did not start with a readable bundle"
    ;;
  *)
    fail "unknown case $case_name"
    ;;
esac
echo "ok: $case_name"
