#!/usr/bin/env bash
# The game in a browser: installs what the web build needs (as root; otherwise prints the
# command), builds it (scripts/web/build.sh) and serves it on this machine, printing the
# address to open. Options after the script's name go to the server:
#   scripts/web.sh                     http://127.0.0.1:8080/ on loopback
#   scripts/web.sh --port 9000
#   scripts/web.sh --https --host 0.0.0.0   for a phone on the same network (see README)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/web/install.sh
scripts/web/build.sh
exec node scripts/web/serve.mjs --root "${WEB_BUILD_DIR:-build-web}/site" "$@"
