#!/usr/bin/env bash
# Crash safety: the autoplay player plays one data folder from a new install and is killed with
# SIGKILL at moments drawn from a fixed seed, then started again, a bounded number of times; a
# last run plays on to the end. After every run:
#   - the saved store passes PRAGMA integrity_check;
#   - the story never goes backwards (the quest index, the first episode, the end);
#   - the coins held plus the coins paid for quests never exceed what the play can have earned:
#     the first 1000, every serve and delivery tap the player made (its ledger, written before
#     each tap) and the apprentice's one coin a second over the whole test;
# and the last run ends the story (isGameEnded 1, the menu offering «بازی تازه»).
#   kill_test.sh KAVEL ASSETS [KILLS]
set -euo pipefail
kavel="$1"
assets="$2"
kills="${3:-14}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; tail -5 "$work/log.txt" >&2 || true; exit 1; }

# The kill moments come from bash's generator under a fixed seed. They are moments, not limits:
# a slow machine kills earlier in the play, which changes nothing that is checked.
RANDOM=2027
data="$work/d"
ledger="$work/ledger.txt"
: > "$ledger"
started="$(date +%s)"
stories="$assets/story"

state() {  # prints "quest episodeOne ended"
  local db="$data/kavel.db"
  [ -f "$db" ] || { echo "0 0 0"; return; }
  sqlite3 "$db" "SELECT
    COALESCE((SELECT value FROM prefs WHERE key='CurrentQuestIndex'), 0),
    COALESCE((SELECT value FROM prefs WHERE key='isEpisodeOneCompleted'), 0),
    COALESCE((SELECT value FROM prefs WHERE key='isGameEnded'), 0)" | tr '|' ' '
}

check() {  # RUN-NAME
  local db="$data/kavel.db"
  [ -f "$db" ] || return 0
  [ "$(sqlite3 "$db" "PRAGMA integrity_check")" = ok ] || fail "$1: the store is damaged"
  read -r quest episode ended < <(state)
  [ "$quest" -ge "$last_quest" ] || fail "$1: the quest index went back from $last_quest to $quest"
  [ "$episode" -ge "$last_episode" ] || fail "$1: the first episode is no longer completed"
  [ "$ended" -ge "$last_ended" ] || fail "$1: the ended story is no longer ended"
  last_quest="$quest" last_episode="$episode" last_ended="$ended"
  local apprentice=$(( $(date +%s) - started + 2 ))
  python3 - "$db" "$stories" "$ledger" "$apprentice" "$1" <<'PY' || exit 1
import json, sqlite3, sys
db, stories, ledger, apprentice, run = sys.argv[1:6]
prefs = dict(sqlite3.connect(db).execute("SELECT key, value FROM prefs"))
names = json.load(open(stories + "/quests.json"))["quests"]
price = [json.load(open(f"{stories}/quests/{n}.json")).get("coinRequirement", 0) for n in names]
quest = int(prefs.get("CurrentQuestIndex", 0))
spent = sum(price[:quest])
if quest < len(price) and int(prefs.get("PaidQuestIndex", -1)) == quest:
    spent += price[quest]
coins = int(prefs.get("Coins", 0))
taps = [int(line.split()[1]) for line in open(ledger) if line.strip()]
earned = 1000 + sum(taps) + int(apprentice)
if coins + spent > earned:
    sys.exit(f"FAIL: {run}: {coins} coins held + {spent} paid for quests > {earned} the play can have earned "
             f"(1000 + {len(taps)} earning taps worth {sum(taps)} + the apprentice's {apprentice})")
print(f"{run}: quest {quest}, {coins} coins held + {spent} paid <= {earned} earned at most")
PY
}

last_quest=0 last_episode=0 last_ended=0
for i in $(seq 1 "$kills"); do
  "$kavel" --headless --autoplay --seed "$i" --assets "$assets" --data-dir "$data" --autoplay-ledger "$ledger" \
    2>> "$work/log.txt" &
  pid=$!
  # From a fifth of a second (inside the start) to three seconds (deep in the play).
  delay=$(( 200 + RANDOM % 2800 ))
  sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  check "kill $i after ${delay} ms"
done

# The last run plays on: the story reaches its end within a bound of game time.
"$kavel" --headless --autoplay --seed 99 --assets "$assets" --data-dir "$data" --autoplay-ledger "$ledger" \
  --seconds 20000 --dump "$work/end.json" 2>> "$work/log.txt" || fail "the last run did not exit cleanly"
check "the last run"
[ "$last_ended" = 1 ] || fail "the story did not reach its end (quest $last_quest)"
python3 -c "
import json, sys
d = json.load(open('$work/end.json'))
shown = [t['text'] for t in d['visibleTexts'] if t['path'].startswith('MenuCanvas/NewGameButton')]
sys.exit(0 if 'Menu' in d['loadedScenes'] and 'بازی تازه' in shown else 'FAIL: the menu does not offer «بازی تازه» at the end')
"
echo "kills: $kills, the story ended at quest $last_quest"
