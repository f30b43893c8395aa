#!/usr/bin/env bash
# Installs every Debian package the game, its tests and benchmarks need. As root it runs
# apt-get; otherwise it prints the exact command to run.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config python3
  python3-pil  # scripts/motion_shots.py: screenshots of things in motion
  libsdl2-dev libepoxy-dev libimgui-dev libbullet-dev libsqlite3-dev libstb-dev
  fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri libglx-mesa0
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
