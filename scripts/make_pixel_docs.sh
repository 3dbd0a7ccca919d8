#!/usr/bin/env bash
# Remakes the generated parts of docs/pixels.md from the library itself: the worked-example
# tables (computed by docs/tools/pixel_examples through the library's public calls) and the
# picture of each effect (docs/images/pixels_*.png). Run after a blend changes.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/build_steps.sh
zoruvu_need_packages "${ZORUVU_BUILD_PACKAGES[@]}"
build=build/docs-pixels
zoruvu_configure "$build" -DZORUVU_BUILD_TESTS=OFF -DZORUVU_BUILD_EXAMPLES=OFF
zoruvu_build "$build" --target pixel_examples
pictures=$(mktemp -d)
trap 'rm -rf "$pictures"' EXIT
"$build/docs/pixel_examples" --pictures "$pictures" examples/assets |
  python3 scripts/doc_section.py --update docs/pixels.md worked-examples
for picture in "$pictures"/*.bmp; do
  name=$(basename "$picture" .bmp)
  python3 scripts/bmp_to_png.py "$picture" "docs/images/pixels_$name.png" --scale 2
done
echo "docs/pixels.md and docs/images/pixels_*.png are up to date"
