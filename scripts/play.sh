#!/usr/bin/env bash
# Builds the game and starts it. Arguments go to the game (see build/stagerush --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# A new compiler warning must never stop a player's build.
scripts/build.sh -DSTAGERUSH_WERROR=OFF
exec build/stagerush "$@"
