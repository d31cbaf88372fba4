#!/usr/bin/env bash
# Every speed and memory figure that matters on a phone, each beside a reference measured in the
# same run (the least a program does for the same job), as a ratio:
#   software drawing, walking at 1280x720 and 2400x1080, standing at 2400x1080 (reference: one
#   opaque full-screen copy a frame); each visible walking skeleton; the GPU path (reference: the
#   same copy on the GPU renderer); the town's first frame from exec (reference: a window that
#   presents once); resident memory of the town at 2400x1080 (reference: a window and one
#   full-screen texture) and back from the shop; a busy shift headless.
#
#   bench/phone.sh [BUILD_DIR]     a release build with benchmarks (default: build-bench)
#
# Reported, never asserted. The GPU row needs Xvfb and apitrace (bench/gpu/run.sh installs them).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-bench}"
if [ ! -x "$build/bench/town/town_bench" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKAVEL_TESTS=OFF -DKAVEL_BENCH=ON >/dev/null
fi
cmake --build "$build" --target kavel town_bench shop_bench startup_bench gpu_bench >/dev/null
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

json() {  # json FILE NAME COUNTER: a counter of one benchmark of a Google Benchmark JSON report
  python3 -c 'import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b["name"] == sys.argv[2]: print("%.3f" % b[sys.argv[3]])' "$@"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
row() { awk -v n="$1" -v g="$2" -v r="$3" -v u="$4" 'BEGIN { printf "%-44s %9.2f %s %9.2f %s %6.1fx\n", n, g, u, r, u, g / r }'; }

"$build/bench/town/town_bench" --benchmark_filter='BM_TownDrawnInSoftware/walking:./onlyChanges:1/occlusion:1|BM_TownDrawnWithWalkers' \
  --benchmark_format=json >"$work/town.json" 2>/dev/null
walk720=$(json "$work/town.json" BM_TownDrawnInSoftware/walking:1/onlyChanges:1/occlusion:1/width:1280 draw_ms)
walk2400=$(json "$work/town.json" BM_TownDrawnInSoftware/walking:1/onlyChanges:1/occlusion:1/width:2400 draw_ms)
stand2400=$(json "$work/town.json" BM_TownDrawnInSoftware/walking:0/onlyChanges:1/occlusion:1/width:2400 draw_ms)
w0=$(json "$work/town.json" BM_TownDrawnWithWalkers/walkers:0/spans:1 draw_ms)
w40=$(json "$work/town.json" BM_TownDrawnWithWalkers/walkers:40/spans:1 draw_ms)
sdl0=$(json "$work/town.json" BM_TownDrawnWithWalkers/walkers:0/spans:0 draw_ms)
sdl40=$(json "$work/town.json" BM_TownDrawnWithWalkers/walkers:40/spans:0 draw_ms)
ref720=$("$build/bench/gpu/gpu_bench" reference 300 60 1280 720 | awk '{print $2}')
ref2400=$("$build/bench/gpu/gpu_bench" reference 300 60 2400 1080 | awk '{print $2}')
refMem=$("$build/bench/gpu/gpu_bench" reference 60 10 2400 1080 | awk '{print $3}')

# The town's first frame from exec: a save at quest 5, the content checked once beforehand.
mkdir -p "$work/save"
"$build/kavel" --data-dir "$work/save" --frames 1 >/dev/null 2>&1
sqlite3 "$work/save/kavel.db" "INSERT OR REPLACE INTO prefs VALUES ('CurrentQuestIndex', 0, 5)"
ms() { local s e; s=$(date +%s%N); "$@" >/dev/null 2>&1; e=$(date +%s%N); echo $(((e - s) / 1000))e-3; }
exec_town=$(for i in 1 2 3 4 5 6 7; do ms "$build/kavel" --data-dir "$work/save" --scene GamePlay --frames 1; done | median)
exec_ref=$(for i in 1 2 3 4 5 6 7; do ms "$build/bench/gpu/gpu_bench" present-once; done | median)

"$build/bench/startup/startup_bench" >"$work/startup.txt" 2>/dev/null
mem2400=$(awk '/resident memory, town, 2400x1080/ { print $5 }' "$work/startup.txt")
back1=$(awk '/back from the shop: 1st/ { print $7 }' "$work/startup.txt")
back3=$(awk '/back from the shop: 3rd/ { print $7 }' "$work/startup.txt")

"$build/bench/shop/shop_bench" --benchmark_filter='BM_ShopHeadlessRun/mixed:0' --benchmark_format=json >"$work/shop.json" 2>/dev/null
shift=$(json "$work/shop.json" BM_ShopHeadlessRun/mixed:0 times_real_time)

printf '%-44s %12s %12s %7s\n' "" game reference ratio
row "software, walking, 1280x720" "$walk720" "$ref720" ms
row "software, walking, 2400x1080" "$walk2400" "$ref2400" ms
row "software, standing, 2400x1080" "$stand2400" "$ref2400" ms
awk -v a="$w0" -v b="$w40" -v c="$sdl0" -v d="$sdl40" 'BEGIN { printf "%-44s %9.3f ms a walker (goal 0.15; 0: %.2f ms, 40: %.2f ms; with SDL'"'"'s triangles %.3f ms a walker)\n", "each visible walking skeleton, 1280x720", (b - a) / 40, a, b, (d - c) / 40 }'
if command -v Xvfb >/dev/null && command -v apitrace >/dev/null; then
  "$root/bench/gpu/run.sh" "$build" | awk '$1 ~ /^opengl/ && $2 == "now" { printf "%-44s %9.2f ms %9.2f ms %6s  (%s screens painted, %s draw calls, %s binds, %s bytes uploaded a frame)\n", "GPU (" $1 ", llvmpipe), walking, 1280x720", $3, $4, $5, $6, $7, $8, $10 }'
else
  echo "GPU path: skipped (run bench/gpu/run.sh, which installs Xvfb and apitrace)"
fi
row "town, first frame from exec (start to exit)" "$exec_town" "$exec_ref" ms
row "resident memory, town, 2400x1080" "$mem2400" "$refMem" MiB
printf '%-44s %9.1f MiB after 1 trip, %.1f MiB after 3 (goal: within 5)\n' "resident memory, town back from the shop" "$back1" "$back3"
printf '%-44s %9.0fx real time (goal 2000x)\n' "headless, busy shop shift" "$shift"
