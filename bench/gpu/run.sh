#!/usr/bin/env bash
# The town walk on SDL's GPU renderers ("opengl" and "opengles2"), drawn by Mesa's llvmpipe under
# a virtual X display, beside a reference that copies one full-screen texture a frame; and, from
# a trace of the GL calls (apitrace), what one steady frame asks of the GPU: draw calls, texture
# binds, textures made, and bytes of pixels uploaded.
#
#   bench/gpu/run.sh [BUILD_DIR]      a release build with benchmarks (default: build-bench)
#
# Reported, never asserted. Installs Xvfb, apitrace and Mesa's drivers when they are missing.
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

frames=300 warm=60 traced=20
printf '%-10s %10s %10s %6s %11s %10s %10s %14s\n' renderer "town ms" "ref ms" ratio "draw calls" binds "new tex" "bytes uploaded"
for renderer in opengl opengles2; do
  export SDL_RENDER_DRIVER="$renderer"
  town=$("$bench" town "$frames" "$warm" | awk '{print $2}')
  ref=$("$bench" reference "$frames" "$warm" | awk '{print $2}')
  # The last $traced frames of a traced run, after the same warm-up: calls between swaps.
  apitrace trace -o "$work/$renderer.trace" "$bench" town "$traced" "$warm" >/dev/null 2>&1
  apitrace dump --color=never "$work/$renderer.trace" 2>/dev/null | awk -v keep="$traced" '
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
    }' >"$work/counts"
  read -r draws binds made bytes <"$work/counts"
  ratio=$(awk -v t="$town" -v r="$ref" 'BEGIN { printf "%.1f", t / r }')
  printf '%-10s %10s %10s %5sx %11s %10s %10s %14s\n' "$renderer" "$town" "$ref" "$ratio" "$draws" "$binds" "$made" "$bytes"
done
echo "(per steady frame of the walk, means of the last $traced of $((warm + traced)) traced frames; goal: the town at most 3x the reference, no upload in a steady frame)"
