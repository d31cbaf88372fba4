#!/usr/bin/env bash
# CI's checks of the phone builds, after ./test (which leaves build-test/assets.zip):
#   1. bash -n on every shell script in the checkout;
#   2. the Android native build's CMake, built with GCC against Debian's SDL sources;
#   3. the same with clang and libc++;
#   4. the package as far as Debian's Android tools go (aapt2, zipalign, apksigner, aapt);
#   5. arm64 under qemu-user: the game's own tests (KAVEL_CROSS_TESTS, a ctest -R pattern; "all"
#      for the whole suite) and a seeded play-through compared with the native build.
# Each step is timed; the first that fails stops the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
# Every run starts from a fresh clone: the compiler cache, kept outside it and keyed by what is
# compiled, spares SDL's and the cross builds' unchanged files a second compile.
if ! command -v ccache >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=900 --no-install-recommends ccache >/dev/null ||
    echo "ci: no ccache; everything is compiled afresh" >&2
fi
export CCACHE_DIR="${CCACHE_DIR:-/var/cache/kavel/android/ccache}" CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-4G}"
step() {
  local name="$1" start=$SECONDS
  shift
  echo "ci: $name"
  "$@" || { echo "ci: FAILED: $name" >&2; exit 1; }
  echo "ci: $name: done in $((SECONDS - start)) s"
}

syntax() {
  local bad=0 f
  while IFS= read -r f; do
    if head -n 1 "$f" | grep -qE '^#!.*\b(ba)?sh\b' || [[ "$f" == *.sh ]]; then
      bash -n "$f" || { echo "ci: $f does not parse" >&2; bad=1; }
    fi
  done < <(git ls-files -co --exclude-standard | grep -v -E '(^|/)build[^/]*/' | while read -r p; do [ -f "$p" ] && echo "$p"; done)
  return "$bad"
}

step "bash -n on every script" syntax
step "Android native build on the host (GCC)" tools/cross/android-host.sh
step "Android native build on the host (clang, libc++)" tools/cross/android-host.sh --libc++
step "the package short of code" android/package.sh build-test
tests="${KAVEL_CROSS_TESTS:-all}"
if [ "$tests" = all ]; then
  step "arm64 under qemu: the whole suite and a seeded play-through" tools/cross/check.sh arm64
else
  step "arm64 under qemu: tests /$tests/ and a seeded play-through" tools/cross/check.sh arm64 -R "$tests"
fi
