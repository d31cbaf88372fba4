#!/usr/bin/env bash
# Configures and builds the Android package's native side (android/app/jni/CMakeLists.txt) with
# this machine's compiler, against the source trees of SDL 2.26.5, SDL2_image 2.6.3 and SDL2_ttf
# 2.20.1 from Debian's source packages, and checks that libmain.so is made, exports the SDL_main
# that SDLActivity calls, and links the SDL libraries built here rather than the system's.
# No NDK is needed: what this catches is the build's own faults (paths, targets, options).
#   tools/cross/android-host.sh [BUILD_DIR]      (KAVEL_JOBS: parallel jobs, default all cores)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build-android-host}"
jobs="${KAVEL_JOBS:-$(nproc)}"
sources="$root/tools/cross/debian-sources.sh"
sdl="$("$sources" libsdl2 2.26.5+dfsg-1)"
image="$("$sources" libsdl2-image 2.6.3+dfsg-1)"
ttf="$("$sources" libsdl2-ttf 2.20.1+dfsg-2)"

mkdir -p "$build"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# SDL_MAIN_NEEDED: SDL_main.h renames main as it does for Android, so the export can be checked.
# Debian's SDL_ttf source has no external/ copies of FreeType and HarfBuzz: the system's stand in.
cmake -S "$root/android/app/jni" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DKAVEL_SDL_SOURCE="$sdl" -DKAVEL_SDL_IMAGE_SOURCE="$image" -DKAVEL_SDL_TTF_SOURCE="$ttf" \
  -DSDL2TTF_VENDORED=OFF -DCMAKE_CXX_FLAGS=-DSDL_MAIN_NEEDED "${launcher[@]}" >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log" >&2; echo "android-host: configuring android/app/jni failed" >&2; exit 1; }
cmake --build "$build" -j "$jobs" --target main >"$build/build.log" 2>&1 ||
  { tail -n 60 "$build/build.log" >&2; echo "android-host: building libmain.so failed" >&2; exit 1; }

lib="$(find "$build" -name libmain.so -type f | head -n 1)"
[ -n "$lib" ] || { echo "android-host: no libmain.so in $build" >&2; exit 1; }
fail=0
nm -D --defined-only "$lib" | grep -w SDL_main >/dev/null ||
  { echo "android-host: $lib exports no SDL_main" >&2; fail=1; }
# Each SDL library it needs must resolve inside this build, never to the system's copy.
for want in libSDL2-2.0.so libSDL2_image-2.0.so libSDL2_ttf-2.0.so; do
  where="$(ldd "$lib" | awk -v w="$want" 'index($1, w) == 1 { print $3 }')"
  case "$where" in
    "$build"/*) echo "android-host: $want -> ${where#"$build"/}" ;;
    "") echo "android-host: $lib does not link $want" >&2; fail=1 ;;
    *) echo "android-host: $lib links $want from $where, not from this build" >&2; fail=1 ;;
  esac
done
[ "$fail" = 0 ] || exit 1
echo "android-host: $lib built against the in-tree SDL, SDL_image and SDL_ttf"
