#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer and
# libFuzzer) and runs one of them for the given number of seconds (default 300):
#   scripts/fuzz.sh [seconds] [gif|ole|editor|mask]
# gif (the default) fuzzes GifDataToPicture, seeded with the GIF conformance files; ole
# fuzzes OleLoadPicture and IPicture::Render, seeded with the BMP and GIF conformance files
# and with PNG and JPEG files made by libpng and libjpeg-turbo; editor fuzzes the editor
# loaders and editor edging from a mask file, mask the mask-picture builders (and the outline
# builders on the decoded mask), both seeded with the GIF conformance files. Crashes land in
# build/fuzz/crashes.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
zoruvu_need_packages "${ZORUVU_BUILD_PACKAGES[@]}" clang libclang-rt-14-dev
seconds=${1:-300}
target=${2:-gif}
# The conformance files (ZORUVU_TESTDATA chooses another folder).
testdata=${ZORUVU_TESTDATA:-../shared/testdata}
build=build/fuzz
CC=clang CXX=clang++ cmake -S fuzz -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
corpus=$build/corpus-$target
mkdir -p "$corpus" "$build/crashes"
case $target in
  gif)
    cmake --build "$build" -j "$(zoruvu_jobs)" --target gif_fuzz >/dev/null
    if [ -d $testdata/gif ]; then
      for f in $testdata/gif/*.gif; do
        # The first byte of an input chooses the display depth.
        { printf '\001'; cat "$f"; } > "$corpus/$(basename "$f")"
      done
    fi
    max_len=65536 ;;
  ole)
    cmake --build "$build" -j "$(zoruvu_jobs)" --target ole_picture_fuzz ole_picture_seeds >/dev/null
    "$build/ole_picture_seeds" "$corpus"
    for f in $testdata/gif/*.gif $testdata/bmp/good/*.bmp; do
      [ -f "$f" ] && cp "$f" "$corpus/"
    done
    max_len=131072 ;;
  editor|mask)
    cmake --build "$build" -j "$(zoruvu_jobs)" --target "${target/mask/mask_picture}_fuzz" >/dev/null
    if [ -d $testdata/gif ]; then
      for f in $testdata/gif/*.gif; do
        # editor: first byte 0 (GifDataToPicture_Editor at 16 bits) and 4 (EdgingAlpha_Editor
        # with the rectangle {0, 0, 24, 20}); mask: every builder over every depth pair.
        if [ "$target" = editor ]; then
          { printf '\000'; cat "$f"; } > "$corpus/$(basename "$f")"
          { printf '\004\000\000\030\024'; cat "$f"; } > "$corpus/rect-$(basename "$f")"
        else
          for b in 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15; do
            { printf "\\$(printf %03o $b)"; cat "$f"; } > "$corpus/$b-$(basename "$f")"
          done
        fi
      done
    fi
    if [ "$target" = editor ]; then
      for f in $testdata/bmp/good/*.bmp; do
        if [ -f "$f" ]; then { printf '\002'; cat "$f"; } > "$corpus/$(basename "$f")"; fi
      done
    fi
    max_len=65536 ;;
  *) echo "unknown fuzz target: $target (gif, ole, editor or mask)" >&2; exit 2 ;;
esac
ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
  "$build/$(case $target in ole) echo ole_picture ;; mask) echo mask_picture ;; *) echo "$target" ;; esac)_fuzz" -max_total_time="$seconds" -max_len=$max_len -rss_limit_mb=2048 \
  -artifact_prefix="$build/crashes/" -print_final_stats=1 "$corpus"
