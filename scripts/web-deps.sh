#!/usr/bin/env bash
# Builds the libraries of the web build with Emscripten from Debian's source packages, at pinned
# versions with Debian's patches applied, into one prefix:
#
#     scripts/web-deps.sh [PREFIX]
#
# PREFIX defaults to $TAVELORN_WEB_CACHE (or ~/.cache/tavelorn/web-deps-<key>, where the key
# changes with this script), outside the clone so that CI keeps it between runs the way it keeps
# ccache's folder; build/web-deps links to it, which is where the web preset looks. A prefix
# that holds a finished build is used as it is, in a second. Emscripten's own ports download
# their sources, which does not work offline: every library here comes from Debian instead.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
key=$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-12)
prefix=${1:-${TAVELORN_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tavelorn/web-deps-$key}}
mkdir -p "$root/build"
ln -sfn "$prefix" "$root/build/web-deps"

if [ -f "$prefix/.complete" ]; then
    exit 0
fi

# Source package and the versions tried in turn: the archive drops superseded security updates.
pins=(
    "zlib 1:1.2.13.dfsg-1"
    "libpng1.6 1.6.39-2+deb12u5 1.6.39-2+deb12u6 1.6.39-2"
    "freetype 2.12.1+dfsg-5+deb12u4 2.12.1+dfsg-5+deb12u3 2.12.1+dfsg-5"
    "libogg 1.3.5-3"
    "libvorbis 1.3.7-1"
    "libsdl2 2.26.5+dfsg-1"
    "libsdl2-mixer 2.6.2+dfsg-2"
    "box2d 2.4.1-3"
    "sqlite3 3.40.1-2+deb12u2 3.40.1-2+deb12u1 3.40.1-2"
    "tinyxml2 9.0.0+dfsg-3.1"
    "libjsoncpp 1.9.5-4"
    "rapidjson 1.1.0+dfsg2-7.1"
    "nlohmann-json3 3.11.2-2"
    "libstb 0.0~git20220908.8b5f1f3+ds-1"
    "tinygltf 2.7.0+dfsg-2"
)

started=$(date +%s)
# A build that stopped half way goes on from the last library it finished (the stamps).
mkdir -p "$prefix"/{apt/etc/parts,apt/lists/partial,apt/cache/archives/partial,src,build,stamps}
log="$prefix/build.log"
echo "web-deps: building into $prefix (log: $log)"

# A private APT configuration with deb-src entries for the archives this machine already uses
# (their signing keys included): the system's own sources are left alone.
: >"$prefix/apt/etc/sources.list"
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$list" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list" >>"$prefix/apt/etc/sources.list"
done
for sources in /etc/apt/sources.list.d/*.sources; do
    [ -f "$sources" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$sources" >"$prefix/apt/etc/parts/$(basename "$sources")"
done
apt_options=(-o "Dir::Etc::SourceList=$prefix/apt/etc/sources.list"
    -o "Dir::Etc::SourceParts=$prefix/apt/etc/parts" -o "Dir::State::Lists=$prefix/apt/lists"
    -o "Dir::Cache=$prefix/apt/cache" -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)")
apt-get "${apt_options[@]}" update -qq >>"$log" 2>&1

fetch() {
    local package=$1
    shift
    [ -f "$prefix/stamps/src-$package" ] && return 0
    rm -rf "${prefix:?}/src/$package"
    local version
    for version in "$@"; do
        if (cd "$prefix/src" && apt-get "${apt_options[@]}" source -qq --download-only \
            "$package=$version" >>"$log" 2>&1); then
            local dsc
            dsc=$(ls "$prefix/src/${package}_${version#*:}.dsc")
            (cd "$prefix/src" && dpkg-source -x -q "$dsc" "$package" >>"$log" 2>&1)
            echo "web-deps: $package $version"
            touch "$prefix/stamps/src-$package"
            return 0
        fi
    done
    echo "web-deps: no source of $package at any of: $*" >&2
    return 1
}
for pin in "${pins[@]}"; do
    # shellcheck disable=SC2086
    fetch $pin
done

# Debian's configuration freezes Emscripten's cache; a writable copy (links to the prebuilt
# system libraries) lets it build what is missing.
em_root=/usr/share/emscripten
rm -rf "$prefix/emcache"
mkdir -p "$prefix/emcache"
cp -rs "$em_root/cache/." "$prefix/emcache/"
rm -f "$prefix/emcache/cache.lock"
sed -e 's/^FROZEN_CACHE *=.*/FROZEN_CACHE = False/' "$em_root/.emscripten" >"$prefix/emscripten.config"
printf "\nCACHE = '%s'\n" "$prefix/emcache" >>"$prefix/emscripten.config"
export EM_CONFIG="$prefix/emscripten.config" NODE_PATH=/usr/share/nodejs
export CCACHE_DISABLE=1

jobs=$(nproc)
flags="-O2 -pthread"
export CFLAGS="$flags" CXXFLAGS="$flags" LDFLAGS="-pthread"
src="$prefix/src"
out="$prefix/build"
cmake_build() {
    local name=$1
    shift
    [ -f "$prefix/stamps/$name" ] && return 0
    emcmake cmake -G Ninja -S "$src/$name" -B "$out/$name" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >>"$log" 2>&1
    cmake --build "$out/$name" -j "$jobs" >>"$log" 2>&1
    cmake --install "$out/$name" >>"$log" 2>&1
    rm -rf "${out:?}/$name"
    echo "web-deps: built $name"
    touch "$prefix/stamps/$name"
}

# zlib's tarball as Debian ships it breaks its own CMake: compiled directly.
done_already() { [ -f "$prefix/stamps/$1" ]; }
stamp() {
    touch "$prefix/stamps/$1"
    echo "web-deps: built $1"
}
done_already zlib || {
mkdir -p "$out/zlib" "$prefix/include" "$prefix/lib/pkgconfig"
(cd "$out/zlib" && for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback \
    inffast inflate inftrees trees uncompr zutil; do
    emcc $flags -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$src/zlib/$c.c" -o "$c.o"
done && emar rcs "$prefix/lib/libz.a" ./*.o) >>"$log" 2>&1
cp "$src/zlib/zlib.h" "$src/zlib/zconf.h" "$prefix/include/"
printf 'prefix=%s\nName: zlib\nDescription: zlib\nVersion: 1.2.13\nLibs: -L${prefix}/lib -lz\nCflags: -I${prefix}/include\n' \
    "$prefix" >"$prefix/lib/pkgconfig/zlib.pc"
stamp zlib
}

zlib_args=(-DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a")
cmake_build libpng1.6 "${zlib_args[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF
cmake_build freetype "${zlib_args[@]}" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON
# CMake's type-size checks come back empty under Emscripten: ogg is told its sizes.
cmake_build libogg -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF \
    -DINT16_SIZE=2 -DUINT16_SIZE=2 -DU_INT16_SIZE=2 -DINT32_SIZE=4 -DUINT32_SIZE=4 \
    -DU_INT32_SIZE=4 -DINT64_SIZE=8 -DSHORT_SIZE=2 -DINT_SIZE=4 -DLONG_SIZE=4 -DLONG_LONG_SIZE=8 \
    -DHAVE_INT16_SIZE=TRUE -DHAVE_UINT16_SIZE=TRUE -DHAVE_U_INT16_SIZE=TRUE \
    -DHAVE_INT32_SIZE=TRUE -DHAVE_UINT32_SIZE=TRUE -DHAVE_U_INT32_SIZE=TRUE \
    -DHAVE_INT64_SIZE=TRUE -DHAVE_SHORT_SIZE=TRUE -DHAVE_INT_SIZE=TRUE -DHAVE_LONG_SIZE=TRUE \
    -DHAVE_LONG_LONG_SIZE=TRUE
cmake_build libvorbis -DBUILD_TESTING=OFF
cmake_build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=ON \
    -DSDL_PTHREADS=ON
# With vorbisfile only; a static SDL2_mixer exports only its -static target (see the web preset).
cmake_build libsdl2-mixer -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_GME=OFF
cmake_build box2d -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_DOCS=OFF
cmake_build tinyxml2 -Dtinyxml2_BUILD_TESTING=OFF -DBUILD_TESTING=OFF
cmake_build libjsoncpp -DJSONCPP_WITH_TESTS=OFF -DJSONCPP_WITH_POST_BUILD_UNITTEST=OFF \
    -DJSONCPP_WITH_EXAMPLE=OFF -DBUILD_STATIC_LIBS=ON -DBUILD_OBJECT_LIBS=OFF \
    -DCMAKE_CXX_FLAGS="$flags -fexceptions"
cmake_build rapidjson -DRAPIDJSON_BUILD_DOC=OFF -DRAPIDJSON_BUILD_EXAMPLES=OFF \
    -DRAPIDJSON_BUILD_TESTS=OFF -DRAPIDJSON_BUILD_THIRDPARTY_GTEST=OFF
cmake_build nlohmann-json3 -DJSON_BuildTests=OFF -DJSON_Install=ON

# stb as Debian packs it: the headers under stb/ and the two implementations tinygltf needs.
done_already stb || {
mkdir -p "$prefix/include/stb" "$out/stb"
cp "$src/libstb/"*.h "$prefix/include/stb/"
printf '#define STB_IMAGE_IMPLEMENTATION\n#include "stb_image.h"\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include "stb_image_write.h"\n' \
    >"$out/stb/stb.c"
(emcc $flags -I"$prefix/include/stb" -c "$out/stb/stb.c" -o "$out/stb/stb.o" &&
    emar rcs "$prefix/lib/libstb.a" "$out/stb/stb.o") >>"$log" 2>&1
stamp stb
}
cmake_build tinygltf -DTINYGLTF_BUILD_LOADER_EXAMPLE=OFF -DBUILD_TESTING=OFF \
    -Dstb_INCLUDE_DIRS="$prefix/include/stb" -Dstb_LIBRARY="$prefix/lib/libstb.a"

# SQLite's amalgamation is generated (tclsh) and compiled directly, with the options the game
# relies on and no loadable extensions in a browser.
done_already sqlite3 || {
mkdir -p "$out/sqlite3"
(cd "$out/sqlite3" && "$src/sqlite3/configure" --disable-tcl >/dev/null && make -s sqlite3.c &&
    emcc $flags -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_ENABLE_JSON1 \
        -c sqlite3.c -o sqlite3.o && emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o &&
    cp sqlite3.h sqlite3ext.h "$prefix/include/") >>"$log" 2>&1
stamp sqlite3
}

rm -rf "$out" "$prefix/apt/cache"
touch "$prefix/.complete"
echo "web-deps: done in $(($(date +%s) - started)) s"
