#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ (kept between runs, so only changes are
# rebuilt) and runs each one: first over every input in regressions/NAME/ (inputs that once found
# a fault, each run once), then fuzzing from corpus/NAME/ for a bounded time. Inputs the fuzzer
# finds go to a scratch folder, never into the tree. Exits non-zero on the first fault, which
# libFuzzer prints with the input that found it (saved as build-fuzz/findings/NAME-crash-...).
#
#   fuzz/run.sh [SECONDS_PER_TARGET]     default 12 (seven targets: under two minutes of fuzzing)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-${KAVEL_FUZZ_SECONDS:-12}}"
build="$root/build-fuzz"
jobs="${KAVEL_FUZZ_JOBS:-4}"

# clang and its libFuzzer runtime (Debian's clang-14 and libclang-rt-14-dev); nothing else.
need=()
command -v clang++-14 >/dev/null 2>&1 || need+=(clang-14)
dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q 'install ok installed' || need+=(libclang-rt-14-dev)
if [ ${#need[@]} -gt 0 ]; then
  echo "fuzz: installing ${need[*]}"
  sudo=""
  [ "$(id -u)" = 0 ] || sudo=sudo
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=900 "${need[@]}" >/dev/null \
    || { $sudo apt-get update -q >/dev/null && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=900 "${need[@]}" >/dev/null; }
fi

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVEL_FUZZ=ON -DKAVEL_TESTS=OFF \
    -DKAVEL_BENCH=OFF -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 "${launcher[@]}" >/dev/null
fi
if ! cmake --build "$build" --target kavel_fuzz_targets -j "$jobs" >"$build/build.log" 2>&1; then
  tail -n 60 "$build/build.log" >&2
  echo "fuzz: the fuzz targets do not build (log: $build/build.log)" >&2
  exit 1
fi

findings="$build/findings"
mkdir -p "$findings"
status=0
for target in scene story skeleton script gift_answer store persian; do
  exe="$build/fuzz/${target}_fuzz"
  regressions="$root/fuzz/regressions/$target"
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    if ! "$exe" -artifact_prefix="$findings/$target-" "$regressions"/* >"$findings/$target-regressions.log" 2>&1; then
      tail -n 40 "$findings/$target-regressions.log" >&2
      echo "fuzz: $target: a kept regression input fails again (log: $findings/$target-regressions.log)" >&2
      status=1
      continue
    fi
  fi
  scratch="$(mktemp -d)"
  # -rss_limit_mb bounds memory (an input the limits should refuse but that allocates a lot
  # is a finding); -timeout finds inputs that hang.
  if "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
       -artifact_prefix="$findings/$target-" -print_final_stats=0 "$scratch" "$root/fuzz/corpus/$target" \
       >"$findings/$target.log" 2>&1; then
    echo "fuzz: $target: $(grep -o 'Done [0-9]* runs' "$findings/$target.log" | tail -n 1 || echo done) in ${seconds} s, no fault"
  else
    tail -n 40 "$findings/$target.log" >&2
    echo "fuzz: $target: fault found (log: $findings/$target.log); keep the input in fuzz/regressions/$target/ once fixed" >&2
    status=1
  fi
  rm -rf "$scratch"
done
exit $status
