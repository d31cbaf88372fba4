#!/usr/bin/env bash
# Configures and builds the Android package's native side (android/app/jni/CMakeLists.txt) with
# this machine's compiler, against the source trees of SDL 2.26.5, SDL2_image 2.6.3 and SDL2_ttf
# 2.20.1 from Debian's source packages, and checks that libmain.so is made, exports the SDL_main
# that SDLActivity calls, and links the SDL libraries built here rather than the system's.
# No NDK is needed: what this catches is the build's own faults (paths, targets, options).
# With --libc++ it compiles with clang and LLVM's libc++ instead of GCC's libstdc++, as the NDK
# does (Debian's clang 14 and libc++ 14: libc++-dev, libc++abi-dev), so code that only libstdc++
# accepts fails here too.
#   tools/cross/android-host.sh [--libc++] [BUILD_DIR]    (KAVEL_JOBS: parallel jobs, default all cores)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
libcxx=0 suffix=""
if [ "${1:-}" = --libc++ ]; then
  libcxx=1 suffix=-libcxx
  shift
fi
build="${1:-$root/build-android-host$suffix}"
as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }
compilers=()
cxxflags=-DSDL_MAIN_NEEDED
if [ "$libcxx" = 1 ]; then
  for p in clang libc++-dev libc++abi-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
      DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -q -o DPkg::Lock::Timeout=900 \
        --no-install-recommends clang libc++-dev libc++abi-dev >/dev/null
  done
  compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
             "-DCMAKE_SHARED_LINKER_FLAGS=-stdlib=libc++" "-DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++")
  cxxflags="$cxxflags -stdlib=libc++"
fi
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
  -DSDL2TTF_VENDORED=OFF "-DCMAKE_CXX_FLAGS=$cxxflags" "${compilers[@]}" "${launcher[@]}" >"$build/configure.log" 2>&1 ||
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
if [ "$libcxx" = 1 ]; then
  dynamic="$(readelf -d "$lib")"
  grep -q 'Shared library: \[libc++.so' <<<"$dynamic" || { echo "android-host: $lib does not link libc++" >&2; fail=1; }
  ! grep -q 'Shared library: \[libstdc++' <<<"$dynamic" || { echo "android-host: $lib links libstdc++" >&2; fail=1; }
fi
[ "$fail" = 0 ] || exit 1
with=""
[ "$libcxx" = 1 ] && with="with clang and libc++ "
echo "android-host: $lib built ${with}against the in-tree SDL, SDL_image and SDL_ttf"
