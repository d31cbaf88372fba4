#!/usr/bin/env bash
# A gift collected in the menu is in the saved file at once: the game, run headless against a
# gift service it starts on 127.0.0.1, dials a code with taps, collects the gift and is killed
# outright (SIGKILL) right after; the save holds the coins and the device id, and the service's
# ledger the redemption. Started again on the same save, the same code gives no second gift.
#   gift_collect_kill_test.sh KAVEL ASSETS GIFT_SERVICE
set -euo pipefail
kavel="$1" assets="$2" service="$3"
work="$(mktemp -d)"
service_pid=""
cleanup() {
  if [ -n "$service_pid" ]; then kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

printf '{"*1404": [{"category": -1, "item": 500, "reason": "هدیهٔ سال نو"}, {"category": 702, "item": 1}]}\n' \
  > "$work/codes.json"
"$service" --host 127.0.0.1 --port 0 --codes "$work/codes.json" > "$work/service.out" 2> "$work/service.err" &
service_pid=$!
for _ in $(seq 1 100); do grep -q '^gift-service: http' "$work/service.out" && break; sleep 0.05; done
url="$(sed -n 's/^gift-service: //p' "$work/service.out")"
[ -n "$url" ] || fail "the gift service did not start: $(cat "$work/service.err")"

# Dial *1404 (500 coins and an apprentice), then tap the collect button every quarter second:
# each tap on it while a gift shows collects that gift.
awk 'BEGIN {
  print "at 0.5 tap MenuCanvas/PhoneButton"
  split("Star 1 4 0 4", keys, " ")
  for (k = 1; k <= 5; k++) printf "at %.1f tap MenuCanvas/Phone/Key%s\n", 0.9 + 0.1 * k, keys[k]
  print "at 1.6 tap MenuCanvas/Phone/Dial"
  for (i = 8; i <= 2400; i++) printf "at %.2f tap MenuCanvas/GiftsWindow/Gift/CollectButton\n", i * 0.25
}' > "$work/collect.script"

: > "$work/run.txt"
"$kavel" --headless --assets "$assets" --data-dir "$work/d" --scene Menu --gift-service "$url" \
  --script "$work/collect.script" --seconds 3000 2> "$work/run.txt" &
pid=$!
granted() { grep -c 'gift granted and saved' "$work/run.txt" || true; }
for _ in $(seq 1 600); do
  [ "$(granted)" -ge 2 ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
[ "$(granted)" -ge 2 ] || { kill -KILL "$pid" 2>/dev/null; fail "the two gifts were not collected: $(grep -i 'gift' "$work/run.txt" | tail -3)"; }
kill -0 "$pid" 2>/dev/null || fail "the game ended before it could be killed"
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true

db="$work/d/kavel.db"
q() { sqlite3 "$db" "SELECT value FROM prefs WHERE key='$1'"; }
[ "$(sqlite3 "$db" "PRAGMA integrity_check")" = ok ] || fail "store damaged"
[ "$(q Coins)" = 1500 ] || fail "coins $(q Coins) after the kill, expected the first 1000 and the gift's 500"
[ "$(q ShagerdType)" = Normal ] || fail "apprentice '$(q ShagerdType)' after the kill, expected the gift's Normal"
device="$(q DeviceId)"
[[ "$device" =~ ^[0-9a-f]{32}$ ]] || fail "device id '$device'"
[ "$(sqlite3 "$work/codes.json.ledger.db" "SELECT device FROM redemptions WHERE code='*1404'")" = "$device" ] \
  || fail "the service's ledger does not hold this device's redemption"

# The same save dials the same code again: no gift, the no-gifts view, the coins as they were.
# The answer comes in real time while a headless run's frames cost next to nothing: the run goes
# on until the log says what the window shows (or a minute has passed), then is asked to stop.
: > "$work/again.txt"
"$kavel" --headless --assets "$assets" --data-dir "$work/d" --scene Menu --gift-service "$url" \
  --script "$work/collect.script" --seconds 3000 --dump "$work/again.json" 2> "$work/again.txt" &
pid=$!
for _ in $(seq 1 600); do
  grep -q 'gift service: no gift for this code\|gift granted\|gift service:' "$work/again.txt" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null || fail "the second run ended before the answer came: $(tail -3 "$work/again.txt")"
grep -q 'gift service: no gift for this code' "$work/again.txt" \
  || { kill -KILL "$pid"; fail "no answer for the code already redeemed within a minute: $(grep -i 'gift' "$work/again.txt" | tail -3)"; }
kill -TERM "$pid"
wait "$pid" || fail "the second run did not exit cleanly when asked to stop: $(tail -3 "$work/again.txt")"
! grep -q 'gift granted' "$work/again.txt" || fail "the code was granted twice to one device"
python3 -c "import json,sys; d=json.load(open('$work/again.json')); sys.exit(0 if any(t['path'].endswith('NoGifts/Text') for t in d['visibleTexts']) else 1)" \
  || fail "the no-gifts view is not shown for a code already redeemed"
[ "$(q Coins)" = 1500 ] || fail "coins $(q Coins) after the second run"
[ "$(q DeviceId)" = "$device" ] || fail "the device id changed"
echo "ok"
