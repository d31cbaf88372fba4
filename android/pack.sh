#!/usr/bin/env bash
# Prepares the Android project for Gradle: the content archive and the certificate bundle into
# the package's assets, the launcher icons drawn from the SVG art, and SDL's Java classes where
# SDL's Android project keeps them. Run after a desktop build (which makes build-release/assets.zip):
#   android/pack.sh [BUILD_DIR] [SDL_SOURCE_DIR]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${1:-$root/build-release}"
sdl="${2:-}"

[ -f "$build/assets.zip" ] || { echo "pack: no $build/assets.zip; build the game first (./play --help)" >&2; exit 1; }
# Debian's bundle of certificate authorities (package ca-certificates), for the gift service's
# HTTPS: libcurl on Android finds none of the system's. KavelActivity passes it to the game.
ca="${KAVEL_CA_BUNDLE:-/etc/ssl/certs/ca-certificates.crt}"
[ -s "$ca" ] || { echo "pack: no certificate bundle at $ca; install ca-certificates (or set KAVEL_CA_BUNDLE)" >&2; exit 1; }
command -v rsvg-convert >/dev/null || { echo "pack: rsvg-convert is missing; install librsvg2-bin" >&2; exit 1; }
mkdir -p "$here/app/src/main/assets"
cp "$build/assets.zip" "$here/app/src/main/assets/assets.zip"
cp "$ca" "$here/app/src/main/assets/cacert.pem"

# Launcher icons at the densities Android asks for (48 dp).
for d in mdpi:48 hdpi:72 xhdpi:96 xxhdpi:144 xxxhdpi:192; do
  name="${d%%:*}" size="${d##*:}"
  mkdir -p "$here/app/src/main/res/mipmap-$name"
  rsvg-convert -w "$size" -h "$size" "$here/icon.svg" -o "$here/app/src/main/res/mipmap-$name/ic_launcher.png"
done

if [ -n "$sdl" ]; then
  [ -d "$sdl/android-project/app/src/main/java/org/libsdl/app" ] || {
    echo "pack: $sdl has no android-project/ (Debian's SDL source strips it): use SDL's release-2.26.5 tree" >&2
    exit 1
  }
  # SDL's Java side, unchanged, where SDLActivity expects to be found.
  mkdir -p "$here/app/src/main/java/org/libsdl"
  rm -rf "$here/app/src/main/java/org/libsdl/app"
  cp -r "$sdl/android-project/app/src/main/java/org/libsdl/app" "$here/app/src/main/java/org/libsdl/app"
fi
sdl_note=""
[ -n "$sdl" ] && sdl_note=" and SDL's Java classes"
echo "pack: content, icons$sdl_note in place; now: cd android && gradle assembleDebug"
