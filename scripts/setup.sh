#!/usr/bin/env bash
# Installs every build and test dependency. Safe to run again: apt-get skips what is there.
set -euo pipefail

packages=(
  # build
  build-essential cmake pkg-config ninja-build
  libgtk-3-dev libwebkit2gtk-4.1-dev libsoup-3.0-dev libglib2.0-dev
  libsecret-1-dev libcurl4-openssl-dev libssl-dev libidn2-dev libbrotli-dev libpng-dev
  nlohmann-json3-dev libicu-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  python3 openssl iproute2 util-linux curl gstreamer1.0-plugins-base
  xvfb openbox imagemagick x11-utils xdotool wmctrl libgstreamer1.0-dev
  dbus dbus-x11 gnome-keyring libsecret-tools
  nodejs
  fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
