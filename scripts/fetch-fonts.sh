#!/usr/bin/env bash
# Fetches the Poppins font (SIL Open Font License 1.1) from its npm package into assets/fonts, where
# the build copies it beside the application and the install rules take it along. The files are not
# kept in the repository; without them the camera view falls back to the system sans font.
set -euo pipefail
cd "$(dirname "$0")/.."

target=assets/fonts
if [[ -f "$target/Poppins-Regular.ttf" && -f "$target/Poppins-Bold.ttf" && -f "$target/OFL.txt" ]]; then
    exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent @expo-google-fonts/poppins >/dev/null && tar xzf ./*.tgz)
mkdir -p "$target"
cp "$work/package/400Regular/Poppins_400Regular.ttf" "$target/Poppins-Regular.ttf"
cp "$work/package/700Bold/Poppins_700Bold.ttf" "$target/Poppins-Bold.ttf"
cp "$work/package/LICENSE_FONT" "$target/OFL.txt"
echo "Poppins fetched into $target"
