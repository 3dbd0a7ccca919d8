#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer and
# libFuzzer) and runs the GIF target for the given number of seconds (default 300), seeded
# with the GIF conformance files when they are there. Crashes land in build/fuzz/crashes.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
zoruvu_need_packages "${ZORUVU_BUILD_PACKAGES[@]}" clang libclang-rt-14-dev
seconds=${1:-300}
build=build/fuzz
CC=clang CXX=clang++ cmake -S fuzz -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target gif_fuzz >/dev/null
corpus=$build/corpus
mkdir -p "$corpus" "$build/crashes"
if [ -d ../shared/testdata/gif ]; then
  for f in ../shared/testdata/gif/*.gif; do
    # The first byte of an input chooses the display depth.
    { printf '\001'; cat "$f"; } > "$corpus/$(basename "$f")"
  done
fi
ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
  "$build/gif_fuzz" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
  -artifact_prefix="$build/crashes/" -print_final_stats=1 "$corpus"
