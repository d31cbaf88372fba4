#!/usr/bin/env bash
# Installs what the build needs on Debian 12: the Debian packages that are missing and the
# Vazirmatn font from the npm registry. Safe to run again; does nothing when all is there.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libfribidi-dev libsqlite3-dev sqlite3
  libcurl4-openssl-dev libsndfile1-dev libebur128-dev libzip-dev
  nlohmann-json3-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  espeak-ng librsvg2-bin unicode-data python3 openssl
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if ! command -v npm >/dev/null 2>&1; then
  missing+=(npm)
fi

as_root() {
  if [ "$(id -u)" = 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "setup: need root to run: $*" >&2
    echo "setup: run this script as root, or install sudo, or install the packages by hand." >&2
    exit 1
  fi
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -q
  as_root apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The font: Vazirmatn from the npm registry, kept in a cache folder outside the build.
font_version=33.0.3
cache="${KAVEL_CACHE:-$root/.cache}"
font_dir="$cache/vazirmatn-$font_version"
if [ ! -f "$font_dir/Vazirmatn-Regular.ttf" ]; then
  echo "setup: fetching the Vazirmatn $font_version font"
  tmp="$(mktemp -d)"
  trap 'rm -rf "$tmp"' EXIT
  (cd "$tmp" && npm install --silent --no-audit --no-fund --prefix "$tmp" "vazirmatn@$font_version" >/dev/null)
  pkg="$tmp/node_modules/vazirmatn"
  regular="$(find "$pkg" -name 'Vazirmatn-Regular.ttf' -path '*fonts/ttf*' | grep -v -i 'variable\|UI\|FD\|NL' | head -n 1)"
  bold="$(find "$pkg" -name 'Vazirmatn-Bold.ttf' -path '*fonts/ttf*' | grep -v -i 'variable\|UI\|FD\|NL' | head -n 1)"
  licence="$(find "$pkg" -maxdepth 1 -iname 'OFL*' -o -maxdepth 1 -iname 'LICENSE*' | head -n 1)"
  if [ -z "$regular" ] || [ -z "$bold" ]; then
    echo "setup: the vazirmatn package has no Vazirmatn-Regular.ttf / Vazirmatn-Bold.ttf" >&2
    exit 1
  fi
  mkdir -p "$font_dir.part"
  cp "$regular" "$bold" "$font_dir.part/"
  [ -n "$licence" ] && cp "$licence" "$font_dir.part/OFL.txt"
  rm -rf "$font_dir"
  mv "$font_dir.part" "$font_dir"
fi
