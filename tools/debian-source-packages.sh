#!/usr/bin/env bash
# Makes sure apt knows Debian's source packages, so that `apt-get source` works: adds one deb-src
# entry of the project's own (/etc/apt/sources.list.d/kavel-src.sources) when apt has none, and
# reads the lists again. The web build and the phone builds' checks both compile libraries from
# these sources. Prints nothing on success; exits 0 whether or not it had anything to add.
set -euo pipefail
as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }
if grep -rqsE '^(deb-src |Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  exit 0
fi
echo "sources: adding Debian's source packages to apt (/etc/apt/sources.list.d/kavel-src.sources)" >&2
as_root tee /etc/apt/sources.list.d/kavel-src.sources >/dev/null <<'SRC'
# Debian's source packages: the web build and the phone builds' checks compile libraries from them.
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
as_root apt-get update -q -o DPkg::Lock::Timeout=900 >&2
