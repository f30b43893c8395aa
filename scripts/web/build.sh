#!/usr/bin/env bash
# Builds the web target into build-web/ (or $WEB_BUILD_DIR): the desktop build first (its
# generator writes the scenes the page ships), the libraries from Debian sources (cached, see
# scripts/web/deps.sh), then the game and its unit tests with emscripten. The page is
# build-web/site/. Extra arguments go to the web build's cmake configure step.
set -euo pipefail
cd "$(dirname "$0")/../.."
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # emcc's optimiser needs acorn from Debian's node modules
NATIVE_DIR=${BUILD_DIR:-build}
WEB_DIR=${WEB_BUILD_DIR:-build-web}
BUILD_DIR=$NATIVE_DIR scripts/build.sh
deps=$(scripts/web/deps.sh)
if [ ! -f "$WEB_DIR/CMakeCache.txt" ] || [ $# -gt 0 ]; then
  # CMakePresets.json's "web": emscripten's toolchain, with node to run what it builds.
  STAGERUSH_WEB_DEPS="$deps" cmake --preset web -B "$WEB_DIR" -DSTAGERUSH_WEB_DEPS="$deps" \
    -DSTAGERUSH_NATIVE_BUILD="$PWD/$NATIVE_DIR" "$@" >/dev/null
fi
cmake --build "$WEB_DIR" -j"$(nproc)"
