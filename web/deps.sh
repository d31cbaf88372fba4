#!/usr/bin/env bash
# Builds every library the web version links, with Debian's emscripten, from Debian's own source
# packages (apt-get source). Each library goes into a cache folder of its own outside the build,
# named by package, version and a hash of the flags and recipe, so a second run only checks.
# Prints the folders' list (one per line) on stdout when done; progress goes to stderr.
#
#   web/deps.sh            build what is missing
#   KAVEL_WEB_CACHE=DIR    where the cache lives (default /var/cache/kavel/web)
#   KAVEL_WEB_JOBS=N       parallel compile jobs (default 4)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cache="${KAVEL_WEB_CACHE:-/var/cache/kavel/web}"
jobs="${KAVEL_WEB_JOBS:-4}"
src="$cache/src"
mkdir -p "$src"
log() { echo "web/deps: $*" >&2; }

# emscripten's optimiser is a Node program that needs Debian's acorn, found only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
cflags="-O2"
emver="$(emcc --version | head -n 1)"

# What each build sees of the ones before it.
prefixes=()
pc_path() { local IFS=:; local dirs=(); for p in "${prefixes[@]}"; do dirs+=("$p/lib/pkgconfig"); done; echo "${dirs[*]}"; }
prefix_path() { local IFS=';'; echo "${prefixes[*]}"; }

# unpack PACKAGE: the Debian source package, with Debian's patches applied, in a fresh folder.
unpack() {
  local pkg="$1" dsc
  dsc="$(ls "$src/${pkg}_"*.dsc 2>/dev/null | head -n 1 || true)"
  if [ -z "$dsc" ]; then
    log "fetching the source package $pkg"
    (cd "$src" && apt-get source --download-only -q "$pkg" >/dev/null)
    dsc="$(ls "$src/${pkg}_"*.dsc | head -n 1)"
  fi
  work="$cache/work/$pkg"
  rm -rf "$work"
  mkdir -p "$cache/work"
  dpkg-source -q --no-check -x "$dsc" "$work" >/dev/null
}

# version PACKAGE: the source package's version, from its .dsc (fetched if missing).
version() {
  local pkg="$1" dsc
  dsc="$(ls "$src/${pkg}_"*.dsc 2>/dev/null | head -n 1 || true)"
  if [ -z "$dsc" ]; then
    (cd "$src" && apt-get source --download-only -q "$pkg" >/dev/null)
    dsc="$(ls "$src/${pkg}_"*.dsc | head -n 1)"
  fi
  sed -n 's/^Version: //p' "$dsc" | head -n 1 | tr '~:+' '___'
}

# build PACKAGE RECIPE: runs the recipe function in the unpacked source with $out as its prefix,
# unless the cache already holds this version built with these flags.
build() {
  local pkg="$1" recipe="$2" ver hash
  ver="$(version "$pkg")"
  hash="$(printf '%s\n%s\n%s\n' "$cflags" "$emver" "$(declare -f "$recipe")" | sha256sum | cut -c1-12)"
  out="$cache/$pkg-$ver-$hash"
  if [ ! -f "$out/.done" ]; then
    local start=$SECONDS
    log "building $pkg $ver"
    rm -rf "$out"
    mkdir -p "$out/lib/pkgconfig" "$out/include"
    unpack "$pkg"
    export PKG_CONFIG_PATH="$(pc_path)"
    # The recipe stops at its first failing command.
    set +e
    (set -e; cd "$work"; "$recipe") >"$cache/$pkg.log" 2>&1
    local rc=$?
    set -e
    if [ $rc -ne 0 ]; then log "$pkg failed; see $cache/$pkg.log"; tail -n 30 "$cache/$pkg.log" >&2; exit 1; fi
    touch "$out/.done"
    rm -rf "$work"
    log "built $pkg in $((SECONDS - start)) s"
  fi
  prefixes+=("$out")
}

# A pkg-config file for a library installed by hand.
write_pc() {
  local name="$1" version="$2" libs="$3" requires="${4:-}" cflags_extra="${5:-}"
  cat >"$out/lib/pkgconfig/$name.pc" <<EOF
prefix=$out
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: $name
Description: $name for the web build
Version: $version
Requires: $requires
Libs: -L\${libdir} $libs
Cflags: -I\${includedir} $cflags_extra
EOF
}

emcmake_build() {
  emcmake cmake -S . -B _build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cflags" \
    -DCMAKE_INSTALL_PREFIX="$out" -DCMAKE_PREFIX_PATH="$(prefix_path)" -DCMAKE_FIND_ROOT_PATH="$(prefix_path)" \
    -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build _build -j "$jobs"
  cmake --install _build
}

# zlib: its own configure script works with emcc.
recipe_zlib() {
  CC=emcc AR=emar RANLIB=emranlib CFLAGS="$cflags" ./configure --static --prefix="$out"
  emmake make -j "$jobs" libz.a
  make install-libs install-headers 2>/dev/null || make install
  write_pc zlib 1.2.13 "-lz"
}

# libzip: CMake's type-size checks come out wrong with this emscripten, so the sizes of wasm32
# are given.
recipe_libzip() {
  local sizes=()
  for t in INT8_T:1 UINT8_T:1 INT16_T:2 UINT16_T:2 INT32_T:4 UINT32_T:4 INT64_T:8 UINT64_T:8 SHORT:2 \
           INT:4 LONG:4 LONG_LONG:8; do
    local n="${t%%:*}" s="${t##*:}"
    sizes+=("-DHAVE_${n}_LIBZIP=TRUE" "-D${n}_LIBZIP=$s")
  done
  for n in __INT8 __INT16 __INT32 __INT64; do sizes+=("-DHAVE_${n}_LIBZIP=" "-D${n}_LIBZIP="); done
  sizes+=(-DHAVE_SIZEOF_OFF_T=TRUE -DSIZEOF_OFF_T=8 -DHAVE_SIZEOF_SIZE_T=TRUE -DSIZEOF_SIZE_T=4)
  emcmake_build -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_GNUTLS=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF \
    -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF "${sizes[@]}"
  # Its .pc file names zlib without saying where it is.
  sed -i 's/^Libs.private:.*/Requires.private: zlib/' "$out/lib/pkgconfig/libzip.pc"
}

# SQLite: the amalgamation is made by the source tree's own (native) build, then compiled for
# the web; one thread, no extensions.
recipe_sqlite3() {
  mkdir -p _native && (cd _native && ../configure --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c sqlite3.h >/dev/null)
  emcc $cflags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 -c _native/sqlite3.c -o sqlite3.o
  emar rcs "$out/lib/libsqlite3.a" sqlite3.o
  cp _native/sqlite3.h sqlite3ext.h "$out/include/" 2>/dev/null || cp _native/sqlite3.h "$out/include/"
  write_pc sqlite3 3.40.1 "-lsqlite3"
}

# FriBidi: its configure rejects the wasm host; the tables ship generated, so the C files are
# compiled directly.
recipe_fribidi() {
  sed -e 's/@FRIBIDI_VERSION@/1.0.8/;s/@FRIBIDI_MAJOR_VERSION@/1/;s/@FRIBIDI_MINOR_VERSION@/0/' \
      -e 's/@FRIBIDI_MICRO_VERSION@/8/;s/@FRIBIDI_INTERFACE_VERSION@/4/;s/@FRIBIDI_SIZEOF_INT@/4/' \
      -e 's/@FRIBIDI_MSVC_BUILD_PLACEHOLDER@//;s/@FRIBIDI_USE_GLIB@/0/;s/@FRIBIDI_CHARSETS@/1/' \
      -e 's/@SIZEOF_INT@/4/;s/@PACKAGE@/fribidi/;s/@PACKAGE_NAME@/GNU FriBidi/;s/@PACKAGE_BUGREPORT@//' \
      lib/fribidi-config.h.in >lib/fribidi-config.h
  local objs=()
  for f in lib/*.c; do
    emcc $cflags -DHAVE_STRINGIZE=1 -DHAVE_STRING_H=1 -DHAVE_STDLIB_H=1 -DHAVE_MEMORY_H=1 -DSTDC_HEADERS=1 \
      -DFRIBIDI_BUILD -DFRIBIDI_LIB_STATIC -Ilib -c "$f" -o "${f%.c}.o"
    objs+=("${f%.c}.o")
  done
  emar rcs "$out/lib/libfribidi.a" "${objs[@]}"
  mkdir -p "$out/include/fribidi"
  cp lib/fribidi*.h "$out/include/fribidi/"
  write_pc fribidi 1.0.8 "-lfribidi" "" "-I\${includedir}/fribidi -DFRIBIDI_LIB_STATIC"
}

# FreeType with the zlib above (its own copy of zlib would clash with it at the link).
recipe_freetype() {
  emcmake_build -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON
}

# HarfBuzz: its one-file build (src/harfbuzz.cc) with FreeType.
recipe_harfbuzz() {
  local ft="${prefixes[${#prefixes[@]}-1]}"
  em++ $cflags -std=c++11 -fno-exceptions -fno-rtti -DHAVE_FREETYPE=1 -DHB_NO_MT -I"$ft/include/freetype2" \
    -c src/harfbuzz.cc -o harfbuzz.o
  emar rcs "$out/lib/libharfbuzz.a" harfbuzz.o
  mkdir -p "$out/include/harfbuzz"
  sed -e 's/#mesondefine HB_HAS_FREETYPE/#define HB_HAS_FREETYPE 1/' -e 's/#mesondefine .*//' \
      src/hb-features.h.in >"$out/include/harfbuzz/hb-features.h"
  cp src/hb.h src/hb-*.h "$out/include/harfbuzz/"
  write_pc harfbuzz 6.0.0 "-lharfbuzz" "freetype2" "-I\${includedir}/harfbuzz"
  # SDL2_ttf's CMake looks for a HarfBuzz CMake package.
  mkdir -p "$out/lib/cmake/harfbuzz"
  cat >"$out/lib/cmake/harfbuzz/harfbuzzConfig.cmake" <<EOF
add_library(harfbuzz::harfbuzz STATIC IMPORTED)
set_target_properties(harfbuzz::harfbuzz PROPERTIES IMPORTED_LOCATION "$out/lib/libharfbuzz.a"
  INTERFACE_INCLUDE_DIRECTORIES "$out/include/harfbuzz")
set(harfbuzz_FOUND TRUE)
EOF
}

# libogg: compiled directly (CMake's type-size checks come out wrong here).
recipe_libogg() {
  sed -e 's/@INCLUDE_INTTYPES_H@/1/;s/@INCLUDE_STDINT_H@/1/;s/@INCLUDE_SYS_TYPES_H@/1/' \
      -e 's/@SIZE16@/int16_t/;s/@USIZE16@/uint16_t/;s/@SIZE32@/int32_t/;s/@USIZE32@/uint32_t/' \
      -e 's/@SIZE64@/int64_t/;s/@USIZE64@/uint64_t/' include/ogg/config_types.h.in >include/ogg/config_types.h
  emcc $cflags -Iinclude -c src/framing.c -o framing.o
  emcc $cflags -Iinclude -c src/bitwise.c -o bitwise.o
  emar rcs "$out/lib/libogg.a" framing.o bitwise.o
  mkdir -p "$out/include/ogg"
  cp include/ogg/ogg.h include/ogg/os_types.h include/ogg/config_types.h "$out/include/ogg/"
  write_pc ogg 1.3.5 "-logg"
  mkdir -p "$out/lib/cmake/Ogg"
  cat >"$out/lib/cmake/Ogg/OggConfig.cmake" <<EOF
add_library(Ogg::ogg STATIC IMPORTED)
set_target_properties(Ogg::ogg PROPERTIES IMPORTED_LOCATION "$out/lib/libogg.a" INTERFACE_INCLUDE_DIRECTORIES "$out/include")
set(Ogg_FOUND TRUE)
set(OGG_FOUND TRUE)
set(OGG_INCLUDE_DIRS "$out/include")
set(OGG_LIBRARIES Ogg::ogg)
EOF
}

recipe_libvorbis() {
  emcmake_build -DOGG_INCLUDE_DIR="${prefixes[${#prefixes[@]}-1]}/include" \
    -DOGG_LIBRARY="${prefixes[${#prefixes[@]}-1]}/lib/libogg.a"
}

recipe_opus() {
  # Its config.sub knows no emscripten host, and without a host configure tries to run what emcc
  # makes. A 32-bit host of the same shape as wasm32 makes the build a cross one; its assembly
  # and CPU detection are off.
  emconfigure ./configure --host=i686-pc-linux-gnu --prefix="$out" --disable-shared --enable-static \
    --disable-asm --disable-rtcd --disable-intrinsics --disable-doc --disable-extra-programs \
    --disable-stack-protector CFLAGS="$cflags"
  emmake make -j "$jobs"
  emmake make install
}

recipe_flac() {
  emcmake_build -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF \
    -DBUILD_CXXLIBS=OFF -DWITH_OGG=ON -DWITH_STACK_PROTECTOR=OFF -DENABLE_64_BIT_WORDS=OFF
}

# libsndfile uses Vorbis only when FLAC and Opus are there too.
recipe_libsndfile() {
  emcmake_build -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF -DENABLE_MPEG=OFF \
    -DENABLE_EXTERNAL_LIBS=ON -DINSTALL_MANPAGES=OFF -DENABLE_PACKAGE_CONFIG=ON -DBUILD_REGTEST=OFF
}

recipe_libsdl2() {
  emcmake_build -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}

# SDL2_image with its own stb decoder; it installs no .pc file for a static build.
recipe_libsdl2_image() {
  emcmake_build -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_BMP=ON
  write_pc SDL2_image 2.6.3 "-lSDL2_image" "sdl2" "-I\${includedir}/SDL2"
}

# SDL2_ttf with HarfBuzz; no .pc file for a static build either.
recipe_libsdl2_ttf() {
  emcmake_build -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON
  write_pc SDL2_ttf 2.20.1 "-lSDL2_ttf" "sdl2 harfbuzz freetype2" "-I\${includedir}/SDL2"
}

start=$SECONDS
build zlib recipe_zlib
build libzip recipe_libzip
build sqlite3 recipe_sqlite3
build fribidi recipe_fribidi
build freetype recipe_freetype
build harfbuzz recipe_harfbuzz
build libogg recipe_libogg
build libvorbis recipe_libvorbis
build opus recipe_opus
build flac recipe_flac
build libsndfile recipe_libsndfile
build libsdl2 recipe_libsdl2
build libsdl2-image recipe_libsdl2_image
build libsdl2-ttf recipe_libsdl2_ttf
log "libraries ready in $((SECONDS - start)) s"
printf '%s\n' "${prefixes[@]}"
