#!/usr/bin/env bash
# Builds the game for the browser in one step, on Debian 12:
#   installs Debian's emscripten (and Chromium, for web/test.sh) when missing,
#   builds the libraries from Debian's source packages into a cache (web/deps.sh),
#   builds the desktop game once for the content it makes (art, sounds, voices),
#   builds the game with emscripten, and lays out the site in build-web/site/.
# Serve it with:  node web/serve.mjs build-web/site      (see web/README.md)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${KAVEL_WEB_BUILD:-$root/build-web}"
jobs="${KAVEL_WEB_JOBS:-4}"
export KAVEL_WEB_JOBS="$jobs"
log() { echo "web: $*" >&2; }
start=$SECONDS

"$root/web/setup.sh"
# The desktop build's packages; when apt cannot install them now (another install holds it in a
# broken state), the desktop build below says what is really missing.
"$root/tools/setup.sh" >/dev/null || log "tools/setup.sh failed; going on with what is installed"

# Compiler caching when the machine has it.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

mkdir -p "$out"
"$root/web/deps.sh" > "$out/libraries.txt"
mapfile -t prefixes < "$out/libraries.txt"

# The content: the desktop build makes the art, sounds and voices and checks them.
host="$out/host"
if [ ! -f "$host/build.ninja" ]; then
  cmake -S "$root" -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKAVEL_TESTS=OFF -DKAVEL_BENCH=OFF \
    "${launcher[@]}" >/dev/null
fi
log "building the desktop game for the content"
cmake --build "$host" -j "$jobs" --target kavel kavel_content_check >/dev/null

# The game, compiled by emscripten against the cached libraries only.
export NODE_PATH=/usr/share/nodejs
pc=""
cmake_prefixes=""
for p in "${prefixes[@]}"; do
  pc="${pc:+$pc:}$p/lib/pkgconfig"
  cmake_prefixes="${cmake_prefixes:+$cmake_prefixes;}$p"
done
export PKG_CONFIG_PATH="$pc" PKG_CONFIG_LIBDIR="$pc"
wasm="$out/wasm"
# Libraries built anew (another version or flags) are new folders: configure again for them.
if ! cmp -s "$out/libraries.txt" "$wasm/libraries.txt" 2>/dev/null; then rm -f "$wasm/CMakeCache.txt" "$wasm/build.ninja"; fi
if [ ! -f "$wasm/build.ninja" ]; then
  emcmake cmake -S "$root" -B "$wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKAVEL_TESTS=OFF -DKAVEL_BENCH=OFF \
    -DCMAKE_PREFIX_PATH="$cmake_prefixes" -DCMAKE_FIND_ROOT_PATH="$cmake_prefixes" "${launcher[@]}" >/dev/null
fi
cp "$out/libraries.txt" "$wasm/libraries.txt"
log "building the game with emscripten"
cmake --build "$wasm" -j "$jobs" --target kavel

# The site: the page, the program, and the content in two packages: what the menu and the town
# need first, and the voices and music, which load while the game already runs.
site="$out/site"
rm -rf "$site"
mkdir -p "$site/icons"
cp "$wasm/app/kavel.js" "$wasm/app/kavel.wasm" "$site/"
cp "$root/web/shell/index.html" "$root/web/shell/kavel-page.js" "$root/web/shell/sw.js" \
   "$root/web/shell/manifest.webmanifest" "$site/"
packager=/usr/share/emscripten/tools/file_packager.py
assets="$host/assets"
stage="$out/stage"
rm -rf "$stage"
mkdir -p "$stage/first/assets" "$stage/later/assets/sounds"
cp -a "$assets/." "$stage/first/assets/"
mv "$stage/first/assets/sounds/voice" "$stage/later/assets/sounds/voice"
for music in "$stage/first/assets/sounds/"*music*.ogg; do
  [ -e "$music" ] && mv "$music" "$stage/later/assets/sounds/"
done
# The game is told which files come later (World::ArrivesLater): until one is there, a sound that
# names it is silent, and the start's content check leaves it to the desktop's check above.
(cd "$stage/later/assets" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) > "$stage/first/assets/late-files.txt"
# Unpacked in the browser, every file bears the time of the page's load: the content names its
# package instead (Content::kPackageFile), so the start's content check is skipped on a start
# after the first as on the desktop.
(cd "$stage" && find first later -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum | sha256sum | cut -c1-16) \
  > "$stage/first/assets/content-package.txt"
(cd "$stage/first" && python3 "$packager" "$site/content.data" --preload assets --js-output="$site/content.js" \
  >/dev/null 2>&1)
(cd "$stage/later" && python3 "$packager" "$site/voices.data" --preload assets --js-output="$site/voices.js" \
  >/dev/null 2>&1)
# Icons from the Android icon's drawing.
for size in 192 512; do
  rsvg-convert -w "$size" -h "$size" "$root/android/icon.svg" -o "$site/icons/icon-$size.png"
done
# The page shows the voices' download against their size.
sed -i "s/@KAVEL_LATE_BYTES@/$(stat -c %s "$site/voices.data")/" "$site/kavel-page.js"
# The service worker's cache is named after this build's files, so a new build replaces it.
version="$(cat "$site/kavel.wasm" "$site/kavel.js" "$site/content.data" "$site/voices.data" "$site/kavel-page.js" \
  "$site/index.html" | sha256sum | cut -c1-16)"
sed -i "s/@KAVEL_BUILD@/$version/" "$site/sw.js" "$site/index.html"
# Compressed copies for the server to send to browsers that accept them.
node "$root/web/compress.mjs" "$site"
log "site ready in $site ($((SECONDS - start)) s)"
node "$root/web/sizes.mjs" "$site" >&2
