#!/usr/bin/env bash
# Builds and runs every test (unit, scene, stage verifier, and the window/render tests under
# Xvfb with Mesa's software renderer).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh "$@"
BUILD_DIR=${BUILD_DIR:-build}
export SDL_AUDIODRIVER=dummy
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"$(nproc)" --timeout 1200
