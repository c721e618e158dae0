#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when missing.
set -euo pipefail
PKGS=(cmake ninja-build g++ ccache mold pkg-config qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-translations-l10n
      qt6-base-private-dev libsqlcipher-dev libssl-dev libsodium-dev libgtest-dev libgmock-dev
      fonts-liberation xvfb xauth libgl-dev libegl-dev libxkbcommon-dev libvulkan-dev libqt6opengl6-dev
      libxcb1-dev libxcb-xtest0-dev openbox metacity xfwm4 dbus-bin)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
