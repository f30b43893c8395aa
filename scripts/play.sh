#!/usr/bin/env bash
# Builds the game and starts it. Arguments go to the game (see build/stagerush --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec build/stagerush "$@"
