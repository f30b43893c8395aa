#!/usr/bin/env bash
# Builds the libraries of the web build with emscripten from Debian's source packages, offline:
# emscripten's own ports download their sources at build time. The result is kept in a cache
# folder named after the package versions and this script, so a rebuild costs nothing until one
# of them changes. Prints the folder (an install prefix with include/ and lib/) on stdout.
#   STAGERUSH_WEB_CACHE  where the cache lives (default $XDG_CACHE_HOME/stagerush/web-deps)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${STAGERUSH_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/stagerush/web-deps}
packages=(libsdl2 bullet sqlite3 imgui googletest libstb)
jobs=${JOBS:-$(nproc)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # emcc's optimiser needs acorn from Debian's node modules

log() { echo "web-deps: $*" >&2; }

versions=""
for p in "${packages[@]}"; do
  v=$(apt-cache showsrc "$p" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)
  [ -n "$v" ] || { log "no source package $p: is a deb-src line in the apt sources? (scripts/web/install.sh adds one)"; exit 1; }
  versions+="$p=$v "
done
emver=$(emcc --version | head -1)
key=$(printf '%s\n%s\n' "$versions" "$emver" | cat - "$0" | sha256sum | cut -c1-16)
prefix=$cache/$key
if [ -f "$prefix/done" ]; then
  echo "$prefix"
  exit 0
fi
log "building into $prefix ($versions)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"
mkdir -p "$prefix/include" "$prefix/lib"
(cd "$work" && apt-get source -qq "${packages[@]}" >/dev/null 2>&1) || {
  log "apt-get source failed in $work"; exit 1; }
src() { find "$work" -maxdepth 1 -type d -name "$1-*" | head -1; }

gen=()
command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)
# emcmake's own emulator setting carries a flag node 20 refuses.
emcm() { emcmake cmake "$@" "${gen[@]}" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node >/dev/null; }

log "SDL2"
emcm -S "$(src libsdl2)" -B "$work/b-sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF
cmake --build "$work/b-sdl" -j"$jobs" >/dev/null && cmake --install "$work/b-sdl" >/dev/null

log "Bullet"
emcm -S "$(src bullet)" -B "$work/b-bullet" -DBUILD_SHARED_LIBS=OFF -DBUILD_EXTRAS=OFF -DBUILD_PYBULLET=OFF \
  -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_BULLET3=OFF -DUSE_DOUBLE_PRECISION=OFF -DINSTALL_LIBS=ON -DBUILD_BULLET_ROBOTICS_GUI_EXTRA=OFF \
  -DBUILD_BULLET_ROBOTICS_EXTRA=OFF -DBUILD_OBJ2SDF_EXTRA=OFF
cmake --build "$work/b-bullet" -j"$jobs" >/dev/null && cmake --install "$work/b-bullet" >/dev/null

log "googletest"
emcm -S "$(src googletest)" -B "$work/b-gtest" -Dgtest_disable_pthreads=ON -DBUILD_GMOCK=ON
cmake --build "$work/b-gtest" -j"$jobs" >/dev/null && cmake --install "$work/b-gtest" >/dev/null

log "SQLite"
# The amalgamation is generated natively, then compiled for the browser: one thread, no
# loadable extensions.
sq=$(src sqlite3)
(cd "$sq" && ./configure --disable-tcl >/dev/null && make -j"$jobs" sqlite3.c >/dev/null)
emcc -O2 -c "$sq/sqlite3.c" -o "$work/sqlite3.o" -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0
emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
cp "$sq/sqlite3.h" "$sq/sqlite3ext.h" "$prefix/include/"

log "stb"
stb=$(src libstb)
mkdir -p "$prefix/include/stb"
cp "$stb"/*.h "$prefix/include/stb/"
cp "$stb"/*.h "$prefix/include/"
printf '#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include "stb_image_write.h"\n' > "$work/stb_image_write.c"
emcc -O2 -c "$stb/stb_rect_pack_truetype.c" -I"$stb" -o "$work/stb_rt.o"
emcc -O2 -c "$work/stb_image_write.c" -I"$stb" -o "$work/stb_iw.o"
emar rcs "$prefix/lib/libstb.a" "$work/stb_rt.o" "$work/stb_iw.o"

log "Dear ImGui"
im=$(src imgui)
mkdir -p "$prefix/include/imgui" "$work/imgui"
objs=()
for f in imgui imgui_draw imgui_tables imgui_widgets imgui_demo; do
  em++ -O2 -std=c++17 -c "$im/$f.cpp" -I"$im" -I"$prefix/include" -o "$work/imgui/$f.o" \
    -DIMGUI_DISABLE_STB_RECT_PACK_IMPLEMENTATION -DIMGUI_STB_RECT_PACK_FILENAME="<stb/stb_rect_pack.h>" \
    -DIMGUI_DISABLE_STB_TRUETYPE_IMPLEMENTATION -DIMGUI_STB_TRUETYPE_FILENAME="<stb/stb_truetype.h>" &
  objs+=("$work/imgui/$f.o")
done
wait
emar rcs "$prefix/lib/libimgui.a" "${objs[@]}"
cp "$im"/*.h "$prefix/include/imgui/"

echo "$versions" > "$prefix/versions"
touch "$prefix/done"
log "done"
echo "$prefix"
