#!/usr/bin/env bash
# The game on a phone's CPU, under emulation: installs Debian's cross compiler and the game's
# libraries for ARCH (multiarch), builds the game and its tests for ARCH, runs the test suite
# through qemu-user (binfmt, no -L: the target's own loader and libc from multiarch), and checks
# that a seeded play-through leaves the same dump and saved game as this machine's own build.
#   tools/cross/check.sh arm64|armhf [CTEST_ARGS...]
# Extra arguments go to ctest (e.g. -R 'headless|engine' for a part of the suite); with none the
# whole suite runs. KAVEL_JOBS: parallel jobs (default all cores). Builds go to build-cross-ARCH/
# and build-cross-native/ in the checkout; the packages stay installed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
arch="${1:-}"
shift || true
case "$arch" in
  arm64) triplet=aarch64-linux-gnu qemu=aarch64 elf_machine=AArch64 ;;
  armhf) triplet=arm-linux-gnueabihf qemu=arm elf_machine=ARM ;;
  *) echo "usage: tools/cross/check.sh arm64|armhf [CTEST_ARGS...]" >&2; exit 2 ;;
esac
jobs="${KAVEL_JOBS:-$(nproc)}"
as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }
say() { echo "cross-$arch: $*"; }
started=$SECONDS

"$root/tools/setup.sh"

# The libraries the game and its tests link, for ARCH. Installing them also brings this
# machine's copies to the same versions, as multiarch requires.
libs=(libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libfribidi-dev libsqlite3-dev libcurl4-openssl-dev
      libsndfile1-dev libebur128-dev libzip-dev libcpp-httplib-dev libgtest-dev libgmock-dev)
want=("crossbuild-essential-$arch" qemu-user-static binfmt-support)
for l in "${libs[@]}"; do want+=("$l:$arch"); done
missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  say "installing ${missing[*]}"
  dpkg --print-foreign-architectures | grep -qx "$arch" || as_root dpkg --add-architecture "$arch"
  as_root apt-get update -q -o DPkg::Lock::Timeout=900 >/dev/null
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -q -o DPkg::Lock::Timeout=900 \
    --no-install-recommends "${missing[@]}" >/dev/null
fi

# ARCH's programs run through qemu-user, registered with the kernel (binfmt_misc).
if [ ! -e /proc/sys/fs/binfmt_misc/status ]; then
  as_root mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
fi
[ -e "/proc/sys/fs/binfmt_misc/qemu-$qemu" ] || as_root update-binfmts --import "qemu-$qemu" >/dev/null 2>&1 || true
as_root update-binfmts --enable "qemu-$qemu" >/dev/null 2>&1 || true
grep -qx enabled "/proc/sys/fs/binfmt_misc/qemu-$qemu" 2>/dev/null ||
  { say "qemu-$qemu is not registered with binfmt_misc; $arch programs cannot run here" >&2; exit 1; }

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cross="$root/build-cross-$arch" native="$root/build-cross-native"
# Both builds alike (Release, no benchmarks), so their play-throughs can be compared byte for byte.
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DKAVEL_BENCH=OFF "${launcher[@]}")
if [ ! -f "$cross/build.ninja" ]; then
  cmake -S "$root" -B "$cross" "${common[@]}" -DCMAKE_TOOLCHAIN_FILE="$root/tools/cross/debian.cmake" \
    -DKAVEL_CROSS_TRIPLET="$triplet" >/dev/null
fi
if [ ! -f "$native/build.ninja" ]; then
  cmake -S "$root" -B "$native" "${common[@]}" -DKAVEL_TESTS=OFF >/dev/null
fi
say "building for $arch ($jobs jobs)"
cmake --build "$cross" -j "$jobs" >"$cross/build.log" 2>&1 ||
  { tail -n 40 "$cross/build.log" >&2; say "the $arch build failed" >&2; exit 1; }
machine="$(readelf -h "$cross/kavel" | sed -n 's/^ *Machine: *//p')"
[ "$machine" = "$elf_machine" ] || { say "$cross/kavel is not an $arch program: $machine" >&2; exit 1; }
cmake --build "$native" -j "$jobs" --target kavel kavel_assets_zip >"$native/build.log" 2>&1 ||
  { tail -n 40 "$native/build.log" >&2; say "the native build failed" >&2; exit 1; }
say "built in $((SECONDS - started)) s"

# The suite, every program in it running emulated.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export TEST_TMPDIR="$cross/test-tmp/"
rm -rf "$TEST_TMPDIR" && mkdir -p "$TEST_TMPDIR"
suite=$SECONDS
(cd "$cross" && ctest --output-on-failure -j "$jobs" --timeout 1500 "$@") ||
  { say "the test suite failed under emulation" >&2; exit 1; }
say "suite passed under qemu-$qemu in $((SECONDS - suite)) s"

# One seeded play-through on both: the first quests, a trip to the shop, the payments.
play=(--headless --seed 42 --clock "2026-12-22 10:00:00" --script "$root/tests/play/first_quests.script" --seconds 225)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for side in native cross; do
  dir="$native"; [ "$side" = cross ] && dir="$cross"
  "$dir/kavel" "${play[@]}" --assets "$native/assets.zip" --data-dir "$work/$side" --dump "$work/$side.json" \
    2>"$work/$side.log" || { tail -n 5 "$work/$side.log" >&2; say "the $side play-through failed" >&2; exit 1; }
  sqlite3 "$work/$side/kavel.db" .dump >"$work/$side.sql"
done
cmp -s "$work/native.json" "$work/cross.json" ||
  { diff <(python3 -m json.tool "$work/native.json") <(python3 -m json.tool "$work/cross.json") | head -n 20 >&2
    say "the $arch play-through's dump differs from the native one" >&2; exit 1; }
cmp -s "$work/native.sql" "$work/cross.sql" ||
  { diff "$work/native.sql" "$work/cross.sql" | head -n 20 >&2; say "the $arch saved game differs from the native one" >&2; exit 1; }
say "the seeded play-through's dump ($(wc -c <"$work/native.json") bytes) and save equal the native ones"
say "done in $((SECONDS - started)) s"
