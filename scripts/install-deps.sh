#!/usr/bin/env bash
# Installs every Debian 12 package that building, testing and running the client needs.
# Does nothing when all of them are present already.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache lld pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-multimedia-dev libqt6svg6
  qt6-qpa-plugins libgl-dev
  libxcb1-dev  # whether an X server composites translucent windows
  libcurl4-openssl-dev libssl-dev openssl ca-certificates
  nlohmann-json3-dev libuchardet-dev libcpp-httplib-dev
  7zip libgtest-dev libgmock-dev
  xvfb xauth x11-utils xdotool fonts-noto-cjk qt6-translations-l10n
  dbus util-linux procps
  desktop-file-utils at-spi2-core
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
