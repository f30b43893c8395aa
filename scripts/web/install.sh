#!/usr/bin/env bash
# Installs what the web build needs that the desktop build does not: emscripten and binaryen,
# the tools to unpack Debian source packages (and a deb-src line to find them), node with npm,
# and Chromium for the browser tests. As root it runs apt-get; otherwise it prints the command.
set -euo pipefail
PACKAGES=(emscripten binaryen dpkg-dev nodejs chromium openssl)
command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
src_list=/etc/apt/sources.list.d/stagerush-deb-src.sources
need_src=0
apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:' || need_src=1
[ ${#missing[@]} -eq 0 ] && [ $need_src -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing for the web build. As root:" >&2
  [ $need_src -eq 1 ] && echo "  add a deb-src line for bookworm and bookworm-updates (see $0), then apt-get update" >&2
  [ ${#missing[@]} -gt 0 ] && echo "  apt-get install -y ${missing[*]}" >&2
  exit 1
fi
if [ $need_src -eq 1 ]; then
  cat > "$src_list" <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
[ ${#missing[@]} -gt 0 ] && apt-get install -y -qq --no-install-recommends "${missing[@]}"
exit 0
