#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need, and nothing when all are there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev libpugixml-dev nlohmann-json3-dev libcurl4-openssl-dev libcpp-httplib-dev libboost-dev
  libsqlite3-dev sqlite3 libpq-dev postgresql libenet-dev libsodium-dev libstb-dev
  libglfw3-dev libgl-dev libgl1-mesa-dri libsdl2-dev fonts-nanum fonts-wqy-microhei espeak-ng
  libspdlog-dev libfmt-dev libcli11-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev ffmpeg
  clang libclang-rt-14-dev
  curl xvfb xauth wrk chromium gnuplot-nox
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
