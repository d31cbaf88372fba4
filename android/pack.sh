#!/usr/bin/env bash
# Prepares the Android project for Gradle: the content archive into the package's assets, the
# launcher icons drawn from the SVG art, and SDL's Java classes and sources where SDL's Android
# project keeps them. Run after a desktop build (which makes build-release/assets.zip):
#   android/pack.sh [BUILD_DIR] [SDL_SOURCE_DIR]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${1:-$root/build-release}"
sdl="${2:-}"

[ -f "$build/assets.zip" ] || { echo "pack: no $build/assets.zip; build the game first (./play --help)" >&2; exit 1; }
mkdir -p "$here/app/src/main/assets"
cp "$build/assets.zip" "$here/app/src/main/assets/assets.zip"

# Launcher icons at the densities Android asks for (48 dp).
for d in mdpi:48 hdpi:72 xhdpi:96 xxhdpi:144 xxxhdpi:192; do
  name="${d%%:*}" size="${d##*:}"
  mkdir -p "$here/app/src/main/res/mipmap-$name"
  rsvg-convert -w "$size" -h "$size" "$here/icon.svg" -o "$here/app/src/main/res/mipmap-$name/ic_launcher.png"
done

if [ -n "$sdl" ]; then
  # SDL's Java side, unchanged, where SDLActivity expects to be found.
  mkdir -p "$here/app/src/main/java/org/libsdl"
  rm -rf "$here/app/src/main/java/org/libsdl/app"
  cp -r "$sdl/android-project/app/src/main/java/org/libsdl/app" "$here/app/src/main/java/org/libsdl/app"
fi
echo "pack: content, icons${sdl:+ and SDL's Java classes} in place; now: cd android && gradle assembleRelease"
