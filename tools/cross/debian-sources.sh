#!/usr/bin/env bash
# Unpacks Debian's source package NAME at VERSION into the cache and prints the tree's path:
#   tools/cross/debian-sources.sh NAME VERSION
# The tree is kept (under $KAVEL_CACHE_ROOT, default /var/cache/kavel/android/src) keyed by name
# and version, so it is fetched once per machine. apt is told of Debian's source packages first.
set -euo pipefail
name="$1" version="$2"
cache="${KAVEL_CACHE_ROOT:-/var/cache/kavel/android}/src"
dir="$cache/$name-$version"
if [ -f "$dir/.unpacked" ]; then
  echo "$dir"
  exit 0
fi
as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }
"$(dirname "${BASH_SOURCE[0]}")/../debian-source-packages.sh"
command -v dpkg-source >/dev/null || as_root apt-get install -y -q -o DPkg::Lock::Timeout=900 --no-install-recommends dpkg-dev >&2
mkdir -p "$cache"
work="$(mktemp -d "$cache/.fetch-XXXXXX")"
trap 'rm -rf "$work"' EXIT
# apt's download sandbox user may not write here; the download needs no privilege.
fetch() { (cd "$work" && apt-get source -q -o APT::Sandbox::User=root "$name=$version" >&2); }
# A deb-src line added since apt last read its lists needs them read again.
fetch || { as_root apt-get update -q -o DPkg::Lock::Timeout=900 >&2 && fetch; }
tree="$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
[ -n "$tree" ] || { echo "sources: apt-get source $name=$version unpacked nothing" >&2; exit 1; }
rm -rf "$dir"
mv "$tree" "$dir"
touch "$dir/.unpacked"
echo "$dir"
