#!/usr/bin/env bash
# Builds the library and runs the showcase. Headless unless --window is given;
# other arguments go to the showcase (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
zoruvu_need_packages "${ZORUVU_BUILD_PACKAGES[@]}"

build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZORUVU_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target showcase -j "$(zoruvu_jobs)" >/dev/null
mkdir -p out
exec "$build/examples/showcase" --out out "$@"
