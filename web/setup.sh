#!/usr/bin/env bash
# Installs what the web build and its test need and the desktop build does not: Debian's
# emscripten (with dpkg-dev to unpack source packages), Debian's Chromium for the test, and a
# deb-src line of its own so that apt-get source finds Debian's source packages.
set -euo pipefail
as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }
sources=/etc/apt/sources.list.d/kavel-web-src.sources
updated=0
if [ ! -f "$sources" ]; then
  echo "web/setup: adding Debian's source packages to apt ($sources)" >&2
  as_root tee "$sources" >/dev/null <<'SRC'
# Debian's source packages: the web build compiles each library from them (web/deps.sh).
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  as_root apt-get update -q -o DPkg::Lock::Timeout=900 >/dev/null
  updated=1
fi
missing=()
for p in emscripten dpkg-dev chromium nodejs librsvg2-bin; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# A machine may carry its own Node.js; emscripten's package wants Debian's or a newer one.
if [ ${#missing[@]} -gt 0 ] && command -v node >/dev/null 2>&1; then
  missing=("${missing[@]/nodejs/}")
fi
missing=($(printf '%s\n' "${missing[@]}" | grep -v '^$' || true))
if [ ${#missing[@]} -gt 0 ]; then
  echo "web/setup: installing ${missing[*]}" >&2
  [ $updated = 1 ] || as_root apt-get update -q -o DPkg::Lock::Timeout=900 >/dev/null
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -q -o DPkg::Lock::Timeout=900 "${missing[@]}" >/dev/null
fi
