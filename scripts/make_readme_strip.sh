#!/usr/bin/env bash
# Remakes the README's row of showcase frames (docs/images/showcase_strip.png) from the
# showcase itself: runs every scene headless and puts the final frame of each side by side,
# in the order the scenes run. Run after a scene changes or a scene is added.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/build_steps.sh
zoruvu_need_packages "${ZORUVU_BUILD_PACKAGES[@]}"
build=build/docs-strip
zoruvu_configure "$build" -DZORUVU_BUILD_TESTS=OFF -DZORUVU_BUILD_EXAMPLES=ON
zoruvu_build "$build" --target showcase
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
"$build/examples/showcase" --out "$frames" >/dev/null
# The scene names, in order, as the showcase lists them.
mapfile -t scenes < <("$build/examples/showcase" --help | awk '$1 == "scene" { print $2 }')
pictures=()
for scene in "${scenes[@]}"; do
  if [ -f "$frames/$scene.bmp" ]; then pictures+=("$frames/$scene.bmp"); fi
done
if [ "${#pictures[@]}" -eq 0 ]; then
  echo "the showcase wrote no final frame" >&2
  exit 1
fi
python3 scripts/bmp_to_png.py --strip docs/images/showcase_strip.png --height 180 "${pictures[@]}"
echo "docs/images/showcase_strip.png: ${#pictures[@]} scene(s): ${scenes[*]}"
