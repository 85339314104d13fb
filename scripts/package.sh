#!/usr/bin/env bash
# Builds the client's Debian package: a Release build installed under /usr (merova, its plug-ins and
# data/ in /usr/lib/merova, linked from /usr/bin/merova, with the desktop entry, the icons and the
# AppStream metadata) and packed by CPack's DEB generator. Prints the path of the .deb.
#   MEROVA_PACKAGE_BUILD_DIR  build folder (default build-package)
#   MEROVA_JOBS               parallel build jobs (default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh >&2

build_dir=${MEROVA_PACKAGE_BUILD_DIR:-build-package}
jobs=${MEROVA_JOBS:-$(nproc)}
# Debian's hardening flags, as its own packages are built with; the Release build type sets the
# optimisation and the package carries no debug information.
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1" | sed -E 's/(^| )-(g|O2)\b//g'; }
CXXFLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" LDFLAGS="$(flags LDFLAGS)" \
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMEROVA_BUILD_TESTS=OFF \
    -DMEROVA_BUILD_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr -DMEROVA_INSTALL_DIR=lib/merova >&2
cmake --build "$build_dir" -j "$jobs" --target merova_package_parts >&2
rm -f "$build_dir"/merova_*.deb
(cd "$build_dir" && cpack -G DEB >&2)
ls "$build_dir"/merova_*.deb
