#!/usr/bin/env bash
# The town walk on SDL's GPU renderers ("opengl" and "opengles2"), drawn by Mesa's llvmpipe under
# a virtual X display, beside a reference that copies one full-screen texture a frame; and, from
# a trace of the GL calls (apitrace), what one steady frame asks of the GPU: draw calls, texture
# binds, textures made, and bytes of pixels uploaded.
#
#   bench/gpu/run.sh [BUILD_DIR]      a release build with benchmarks (default: build-bench)
#   KAVEL_GPU_BEFORE=OTHER/bench/gpu/gpu_bench bench/gpu/run.sh    another build beside it
#
# Also what a frame paints, from Mesa's count of fragments shaded. Reported, never asserted. Installs Xvfb, apitrace and Mesa's drivers when they are missing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build-bench}"
bench="$build/bench/gpu/gpu_bench"
if [ ! -x "$bench" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKAVEL_TESTS=OFF -DKAVEL_BENCH=ON >/dev/null
  cmake --build "$build" --target gpu_bench
fi
missing=()
command -v Xvfb >/dev/null || missing+=(xvfb)
command -v apitrace >/dev/null || missing+=(apitrace)
[ -e /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so ] || [ -n "$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null)" ] ||
  missing+=(libgl1-mesa-dri libegl-mesa0)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo apt-get install -y -o DPkg::Lock::Timeout=900 "${missing[@]}" >/dev/null
fi

work="$(mktemp -d)"
# Xvfb picks a free display number and writes it to the descriptor it is given.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
read -r -t 10 -u "$fd" display || { echo "run.sh: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SDL_RENDER_BATCHING=1

frames=300 warm=60 traced=20 rounds="${KAVEL_GPU_ROUNDS:-5}"
# Another build's gpu_bench (KAVEL_GPU_BEFORE=path) is run in the same rounds, for a before and
# after from one run.
before="${KAVEL_GPU_BEFORE:-}"
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# What a frame paints: fragments shaded (Mesa's pipeline statistics), in screens of 1280x720.
painted() {
  local dir
  dir="$(mktemp -d -p "$work")"
  GALLIUM_HUD_DUMP_DIR="$dir" GALLIUM_HUD_PERIOD=0 GALLIUM_HUD=ps-invocations "$@" >/dev/null 2>&1 || true
  if [ -s "$dir/ps_invocations" ]; then
    tail -n 100 "$dir/ps_invocations" | median | awk '{ printf "%.2f", $1 / (1280 * 720) }'
  else
    echo "?"
  fi
}
# Draw calls, texture binds, textures made and bytes of pixels uploaded in a steady frame: the last
# $traced frames of a traced run, after the same warm-up, calls counted between swaps.
counts() {
  apitrace trace -o "$work/counted.trace" "$@" >/dev/null 2>&1
  apitrace dump --color=never "$work/counted.trace" 2>/dev/null | awk -v keep="$traced" '
    / (glXSwapBuffers|eglSwapBuffers)\(/ { frame++; next }
    { call = $2; sub(/\(.*/, "", call) }
    call ~ /^gl(DrawArrays|DrawElements)/ { draws[frame]++ }
    call ~ /^glBindTexture/ { binds[frame]++ }
    call ~ /^glGenTextures/ { made[frame]++ }
    call ~ /^glTex(Sub)?Image2D$/ {
      w = $0; sub(/.*width = /, "", w); sub(/,.*/, "", w)
      h = $0; sub(/.*height = /, "", h); sub(/,.*/, "", h)
      if ($0 !~ /pixels = NULL/) bytes[frame] += w * h * 4
    }
    END {
      for (f = frame - keep; f < frame; f++) { d += draws[f]; b += binds[f]; m += made[f]; u += bytes[f] }
      printf "%d %d %d %d\n", d / keep, b / keep, m / keep, u / keep
    }'
  rm -f "$work/counted.trace"
}
row() {  # renderer, label, program
  local renderer="$1" label="$2" program="$3" town ratio draws binds made bytes
  town=$(median <"$work/$renderer.$label")
  ratio=$(median <"$work/$renderer.$label.ratio")
  read -r draws binds made bytes < <(counts "$program" town "$traced" "$warm")
  printf '%-10s %-7s %9s %8s %6sx %8s %6s %6s %9s %8s\n' "$renderer" "$label" "$town" "$(median <"$work/$renderer.ref")" \
    "$ratio" "$(painted "$program" town 100 "$warm")" "$draws" "$binds" "$made" "$bytes"
}
printf '%-10s %-7s %9s %8s %7s %8s %6s %6s %9s %8s\n' renderer build "town ms" "ref ms" ratio screens draws binds "new tex" uploaded
for renderer in opengl opengles2; do
  export SDL_RENDER_DRIVER="$renderer"
  : >"$work/$renderer.ref"
  : >"$work/$renderer.now"
  : >"$work/$renderer.now.ratio"
  : >"$work/$renderer.before"
  : >"$work/$renderer.before.ratio"
  # Rounds of the walk and the reference one after the other, so that a busy moment of the machine
  # weighs on both: medians of the times and of each round's ratio.
  for ((i = 0; i < rounds; i++)); do
    [ -n "$before" ] && b=$("$before" town "$frames" "$warm" | awk '{print $2}')
    town=$("$bench" town "$frames" "$warm" | awk '{print $2}')
    ref=$("$bench" reference "$frames" "$warm" | awk '{print $2}')
    echo "$ref" >>"$work/$renderer.ref"
    echo "$town" >>"$work/$renderer.now"
    awk -v t="$town" -v r="$ref" 'BEGIN { printf "%.2f\n", t / r }' >>"$work/$renderer.now.ratio"
    if [ -n "$before" ]; then
      echo "$b" >>"$work/$renderer.before"
      awk -v t="$b" -v r="$ref" 'BEGIN { printf "%.2f\n", t / r }' >>"$work/$renderer.before.ratio"
    fi
  done
  [ -n "$before" ] && row "$renderer" before "$before"
  row "$renderer" now "$bench"
done
echo "(medians of $rounds interleaved rounds of $frames frames after $warm; ref: one full-screen copy a frame;"
echo " screens: fragments painted a frame / 1280x720, the reference paints 1.01; draws, binds, new textures and"
echo " bytes uploaded per steady frame, means of the last $traced of $((warm + traced)) traced frames;"
echo " goal: the town at most 3x the reference, no upload in a steady frame)"
