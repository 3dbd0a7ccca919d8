#!/usr/bin/env bash
# Builds the library and runs the showcase. Headless unless --window is given;
# other arguments go to the showcase (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/build_steps.sh
zoruvu_need_packages "${ZORUVU_BUILD_PACKAGES[@]}"

build=build/showcase
zoruvu_configure "$build" -DZORUVU_BUILD_TESTS=OFF
zoruvu_build "$build" --target showcase
zoruvu_configure_only && exit 0
mkdir -p out
exec "$build/examples/showcase" --out out "$@"
