#!/usr/bin/env bash
# Builds the C libraries the page's WebAssembly module links (libwebp's
# encoder with mux and demux, giflib's encoder, libimagequant, zlib's
# deflate and inflate, libpng's reader and writer) from Debian's source
# packages, with emscripten, into static libraries under DEPS/prefix (default
# build-web/deps/prefix). Each package is fetched and built once for the
# version below and its recipe here: a rebuild with the same versions
# fetches nothing, and builds again only the packages whose recipe changed.
# emscripten's own ports download from elsewhere and are not used.
#   scripts/web-deps.sh [DEPS]
# Needs emscripten and dpkg-dev (scripts/setup.sh --web).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps=$(mkdir -p "${1:-$root/build-web/deps}" && cd "${1:-$root/build-web/deps}" && pwd)
prefix=$deps/prefix
mkdir -p "$prefix/include" "$prefix/lib"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# package          Debian version of bookworm     the same as the native build's -dev packages
versions=(
  "libwebp         1.2.4-0.2+deb12u1"
  "giflib          5.2.1-2.5+deb12u1"
  "libimagequant   2.17.0-1"
  "zlib            1:1.2.13.dfsg-1"
  "libpng1.6       1.6.39-2+deb12u5"
)
cflags=(-O2 -DNDEBUG -w)
jobs=$(nproc)

# apt-get with a sources list of its own, so that the machine's apt sources
# and caches are left as they are: bookworm's deb-src entry, and the lists
# and caches kept in DEPS (which also lets it run without root).
apt_source() {
  local apt=$deps/apt
  if [ ! -e "$apt/lists/lock" ]; then
    mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache/archives/partial"
    cat >"$apt/parts/bookworm-src.sources" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  fi
  local options=(-qq -o "Dir::Etc::SourceParts=$apt/parts" -o Dir::Etc::SourceList=/dev/null
                 -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o APT::Sandbox::User="$(id -un)")
  [ -e "$apt/lists/updated" ] || { apt-get "${options[@]}" update && touch "$apt/lists/updated"; }
  apt-get "${options[@]}" source --download-only "$@"
}

# The unpacked source of PACKAGE at VERSION, Debian's patches applied; prints its folder.
unpacked() {
  local package=$1 version=$2 plain=${2#*:}
  local folder=$deps/source/$package-$plain
  if [ ! -e "$folder/.unpacked" ]; then
    mkdir -p "$deps/downloads" "$deps/source"
    local dsc=$deps/downloads/${package}_$plain.dsc
    [ -e "$dsc" ] || (cd "$deps/downloads" && apt_source "$package=$version" >&2)
    rm -rf "$folder"
    dpkg-source -x "$dsc" "$folder" >"$folder.log" 2>&1 || { cat "$folder.log" >&2; exit 1; }
    touch "$folder/.unpacked"
  fi
  echo "$folder"
}

# Compiles the C files given (paths relative to SOURCE) with emcc, a share
# of them on each core, and archives them as LIBRARY.
compile_library() {
  local library=$1 source=$2; shift 2
  local objects=$deps/objects/$library
  rm -rf "$objects" && mkdir -p "$objects"
  local files=()
  for file in "$@"; do files+=("$source/$file"); done
  local i
  for ((i = 0; i < jobs; i++)); do
    local share=()
    local j
    for ((j = i; j < ${#files[@]}; j += jobs)); do share+=("${files[j]}"); done
    [ ${#share[@]} -eq 0 ] && continue
    # Each batch in a folder of its own: emcc names objects after their files.
    mkdir -p "$objects/$i"
    (cd "$objects/$i" && emcc -c "${cflags[@]}" "${include[@]}" "${share[@]}") &
  done
  wait
  # Objects of one name from different folders are kept apart by their batch.
  emar rcs "$prefix/lib/$library.a" "$objects"/*/*.o
}

# Pictures brought into a frame set are inflated here while the user waits
# for the change to show: the fastest code, with WebAssembly's vector
# instructions (which every browser the page runs in has).
fast=(-O3 -msimd128)

build_zlib() {
  local source=$1
  include=(-I"$source" "${fast[@]}")
  compile_library libz "$source" adler32.c crc32.c deflate.c trees.c zutil.c inflate.c inffast.c inftrees.c
  cp "$source/zlib.h" "$source/zconf.h" "$prefix/include/"
}

# The reader: pictures brought into a frame set are read as noxatool reads
# them, never through the browser's canvas, which manages colours. The
# writer: the page's PNGs are made by the one PNG writer noxatool uses, so
# their bytes are noxatool's. libpng's own configuration header as its
# release ships it.
build_libpng1.6() {
  local source=$1
  cp "$source/scripts/pnglibconf.h.prebuilt" "$source/pnglibconf.h"
  include=(-I"$source" -I"$prefix/include" -DPNG_ARM_NEON_OPT=0 -DPNG_INTEL_SSE_OPT=0 "${fast[@]}")
  compile_library libpng "$source" png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c pngrtran.c \
    pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c
  cp "$source/png.h" "$source/pngconf.h" "$source/pnglibconf.h" "$prefix/include/"
}

build_giflib() {
  local source=$1
  include=(-I"$source")
  compile_library libgif "$source" egif_lib.c gif_err.c gif_hash.c gifalloc.c openbsd-reallocarray.c
  cp "$source/gif_lib.h" "$prefix/include/"
}

build_libimagequant() {
  local source=$1
  include=(-I"$source" -std=c99)
  compile_library libimagequant "$source" libimagequant.c blur.c kmeans.c mediancut.c mempool.c nearest.c pam.c
  cp "$source/libimagequant.h" "$prefix/include/"
}

# The encoder, mux (the animation encoder) and demux, and the decoder the
# animation encoder uses. Its SSE2 and SSE4.1 files are built on
# WebAssembly's 128-bit vectors, which emscripten's SSE headers map them to,
# and are always taken (libwebp asks the compiler's flags, not the
# processor, under emscripten); the files for other processors' vector
# instructions (NEON, MIPS) compile to nothing. The fastest code: the
# lossless encoder's loops are where the page's WebP sheets spend their time.
build_libwebp() {
  local source=$1
  include=(-I"$source" "${fast[@]}" -msse4.1)
  local files=()
  local file
  for file in "$source"/src/{dec,demux,dsp,enc,mux,utils}/*.c "$source"/sharpyuv/*.c; do
    files+=("${file#"$source"/}")
  done
  compile_library libwebp "$source" "${files[@]}"
  mkdir -p "$prefix/include/webp"
  cp "$source"/src/webp/{decode,encode,mux,mux_types,demux,types,format_constants}.h "$prefix/include/webp/"
}

# A library is built again when its recipe changes, not only its version:
# its build function, and the flags and steps every library shares. A change
# to one package's function rebuilds that package alone.
recipe() {
  { declare -p cflags fast; declare -f compile_library "build_$1"; } | sha1sum | cut -c1-12
}
for row in "${versions[@]}"; do
  read -r package version <<<"$row"
  stamp=$prefix/.built-$package-${version#*:}-$(recipe "$package")
  [ -e "$stamp" ] && continue
  # The stamps of other versions and recipes speak for a library no longer there.
  rm -f "$prefix/.built-$package-"*
  started=$SECONDS
  source=$(unpacked "$package" "$version")
  "build_$package" "$source"
  touch "$stamp"
  echo "web-deps: $package $version built in $((SECONDS - started)) s"
done
