#!/usr/bin/env bash
# Installs what the web build and its test need and the desktop build does not: Debian's
# emscripten (with dpkg-dev to unpack source packages), Debian's Chromium for the test, and apt
# told of Debian's source packages (tools/debian-source-packages.sh) so that apt-get source works.
set -euo pipefail
as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }
updated=0
# apt reads its lists again when it is told of the source packages.
grep -rqsE '^(deb-src |Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/ || updated=1
"$(dirname "${BASH_SOURCE[0]}")/../tools/debian-source-packages.sh"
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
