#!/usr/bin/env bash
# Installs every Debian package that the build, the client, merova-sim and the tests need.
# Idempotent: packages already present are skipped, and the package lists are refreshed once.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libqt6svg6 qt6-translations-l10n
  qt6-qpa-plugins libgl-dev libglx-mesa0 libgl1-mesa-dri
  qcoro-qt6-dev
  libmpv-dev mpv
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev
  nlohmann-json3-dev
  libssl-dev openssl
  libcpp-httplib-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  ffmpeg curl tzdata
  xvfb xauth x11-utils libxcb1-dev
  at-spi2-core python3-pyatspi dbus xdotool
  fonts-roboto fonts-dejavu-core
  clang libclang-rt-dev
  universal-ctags
  g++-mingw-w64-x86-64
  wine64
  dpkg-dev file lintian desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  echo "install-deps: all packages present"
else
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  echo "install-deps: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The camera view's Poppins font comes from npm; without npm or the registry the view falls back to
# the system sans font, so a failed fetch only warns.
if command -v npm >/dev/null; then
  bash "$(dirname "$0")/fetch-fonts.sh" || echo "install-deps: Poppins not fetched; the system sans font is used"
else
  echo "install-deps: npm not found; Poppins not fetched, the system sans font is used"
fi
