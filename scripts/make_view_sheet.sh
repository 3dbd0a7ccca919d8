#!/usr/bin/env bash
# Remakes the README's picture of a zoruvu-view sheet (docs/images/view_sheet.png) with the
# tool itself: the showcase's lantern with its mask file, at 16 bits per pixel (5-6-5). Run
# it after a panel of the sheet changes; a test compares the picture's panels with what the
# tool draws now.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/build_steps.sh
zoruvu_need_packages "${ZORUVU_BUILD_PACKAGES[@]}"
build=build/docs-view
zoruvu_configure "$build" -DZORUVU_BUILD_TESTS=OFF
zoruvu_build "$build" --target zoruvu-view
zoruvu_configure_only && exit 0
"$build/tools/view/zoruvu-view" examples/assets/lantern.gif --mask examples/assets/lantern_mask.gif \
  --bits 16 --out docs/images/view_sheet.png
