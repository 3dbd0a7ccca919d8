#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang (libFuzzer, AddressSanitizer with leak
# detection, UndefinedBehaviorSanitizer) and runs them:
#   scripts/fuzz.sh [SECONDS] [TARGET]   one target for SECONDS (default 300 s, target gif)
#   scripts/fuzz.sh SECONDS all          every target for SECONDS each, up to
#                                        ZORUVU_FUZZ_JOBS of them at once (default 4)
#   scripts/fuzz.sh list                 the targets and what each one fuzzes
#   scripts/fuzz.sh merge TARGET|all     makes fuzz/corpus/TARGET a small set of inputs that
#                                        reaches every edge the working corpus reaches
# ole and mask name the targets ole_picture and mask_picture. A run starts from the saved
# corpus (fuzz/corpus/TARGET), every input that ever failed (fuzz/regressions/TARGET) and
# the seeds scripts/fuzz_seeds.sh makes from the conformance files; what it learns stays in
# build/fuzz/corpus-TARGET. Failing inputs land in build/fuzz/crashes/TARGET: fix the fault,
# add a regression test, and keep the input under fuzz/regressions/TARGET, where the test
# suites replay it (fuzz/Replay.cmake).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/fuzz_seeds.sh

# Every target, with what it fuzzes. A target file without a line here fails the listing.
declare -A ABOUT=(
  [gif]="GifDataToPicture at a 16-bit and a 32-bit display"
  [ole_picture]="OleLoadPicture and IPicture::Render for BMP, GIF, JPEG and PNG"
  [editor]="the editor loaders and editor edging from a mask file"
  [mask_picture]="the mask-picture builders over pictures of another size and format"
  [bmp]="bitmap files through every loader at every display format, then scans, a snapshot and its reload"
  [dib]="SetDIBitsToDevice, CreateDIBSection, GetDIBits, CreateBitmap and BitBlt with headers of every size into DCs of every depth"
  [mask_file]="GIF mask files through EdgingAlpha and EdgingAlpha_Normal, the four edge drawers and the undo"
  [region]="polygon and rectangle regions, CombineRgn, GetRegionData round trips, FillRgn, picture regions"
  [text]="text in every character set through TextOutA, ExtTextOutA, the outlined text calls and the line cache"
  [animation]="the animation objects: byte programs of their methods, copies and deletes"
  [drawing]="rotation, primitives, numbers and blits with fuzzed parameters over a guarded destination"
  [transition]="the transitions with fuzzed parameters over a guarded destination"
)
# Inputs are files for these targets, byte programs for the others.
declare -A MAX_LEN=([gif]=65536 [ole_picture]=131072 [editor]=65536 [mask_picture]=65536
  [bmp]=65536 [dib]=65536 [mask_file]=65536)

targets() { for f in fuzz/*_fuzz.cpp; do f=${f#fuzz/}; echo "${f%_fuzz.cpp}"; done; }

list_targets() {
  local t missing=0
  for t in $(targets); do
    if [ -z "${ABOUT[$t]+set}" ]; then
      echo "fuzz.sh: fuzz/${t}_fuzz.cpp has no description here" >&2
      missing=1
    else
      printf '%-13s %s\n' "$t" "${ABOUT[$t]}"
    fi
  done
  return $missing
}

canonical() {
  case $1 in
    ole) echo ole_picture ;;
    mask) echo mask_picture ;;
    *) echo "$1" ;;
  esac
}

known_target() { targets | grep -qx "$1"; }

build=build/fuzz
configure_and_build() {
  zoruvu_need_packages "${ZORUVU_BUILD_PACKAGES[@]}" clang libclang-rt-14-dev
  CC=clang CXX=clang++ cmake -S fuzz -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  local programs=() t
  for t in "$@"; do programs+=("${t}_fuzz"); done
  cmake --build "$build" -j "$(zoruvu_jobs)" --target "${programs[@]}" ole_picture_seeds >/dev/null
}

# The working corpus of a target: what it learnt before, its saved corpus and regressions,
# and the generated seeds.
prepare_corpus() {
  local t=$1 corpus=$build/corpus-$1
  mkdir -p "$corpus" "$build/crashes/$t"
  zoruvu_fuzz_seeds "$t" "$corpus" "$build/ole_picture_seeds"
  for d in fuzz/corpus/$t fuzz/regressions/$t; do
    if [ -d "$d" ]; then cp "$d"/* "$corpus/" 2>/dev/null || true; fi
  done
}

run_target() {
  local t=$1 seconds=$2
  # -timeout: an input that takes longer is a fault of its own (work without bound).
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$build/${t}_fuzz" -max_total_time="$seconds" -max_len="${MAX_LEN[$t]:-4096}" -timeout=60 \
    -rss_limit_mb=2048 -artifact_prefix="$build/crashes/$t/" -print_final_stats=1 "$build/corpus-$t"
}

# Makes fuzz/corpus/TARGET the smallest set the greedy set cover finds, among the saved
# corpus and the inputs of at most 2 KiB of the working corpus, that reaches every edge they
# reach (hit counts aside), so that the saved corpus stays small; the conformance files stay
# seeds, and the working corpus keeps everything for the next run.
merge_target() {
  local t=$1 small merged
  small=$(mktemp -d)
  merged=$(mktemp -d)
  mkdir -p "fuzz/corpus/$t"
  find "$build/corpus-$t" "fuzz/corpus/$t" -type f -size -2049c -exec cp {} "$small/" \;
  ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1 \
    "$build/${t}_fuzz" -set_cover_merge=1 -use_counters=0 -max_len=2048 -timeout=60 "$merged" "$small" \
    >/dev/null 2>&1
  rm -rf "fuzz/corpus/$t" "$small"
  mv "$merged" "fuzz/corpus/$t"
  chmod 755 "fuzz/corpus/$t"
  echo "fuzz/corpus/$t: $(find "fuzz/corpus/$t" -type f | wc -l) inputs, $(cat "fuzz/corpus/$t"/* | wc -c) bytes"
}

case ${1:-} in
  list) list_targets; exit ;;
  merge)
    chosen=$(canonical "${2:?merge needs a target or all}")
    if [ "$chosen" = all ]; then chosen=$(targets); fi
    for t in $chosen; do known_target "$t" || { echo "unknown fuzz target: $t" >&2; exit 2; }; done
    # shellcheck disable=SC2086
    configure_and_build $chosen
    for t in $chosen; do merge_target "$t"; done
    exit ;;
esac

seconds=${1:-300}
chosen=$(canonical "${2:-gif}")
if [ "$chosen" = all ]; then chosen=$(targets); fi
for t in $chosen; do
  known_target "$t" || { echo "unknown fuzz target: $t (scripts/fuzz.sh list names them)" >&2; exit 2; }
done
list_targets >/dev/null
# shellcheck disable=SC2086
configure_and_build $chosen
for t in $chosen; do prepare_corpus "$t"; done

set -- $chosen
if [ $# -eq 1 ]; then
  run_target "$1" "$seconds"
  exit
fi
# Several targets: up to ZORUVU_FUZZ_JOBS at once, each logging to build/fuzz/<target>.log.
jobs=${ZORUVU_FUZZ_JOBS:-4}
failed=()
running=()
wait_one() {
  local pid=${running[0]%%:*} t=${running[0]#*:}
  running=("${running[@]:1}")
  if wait "$pid"; then echo "$t: clean ($(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$t.log" | grep -o '[0-9]*$') executions)"
  else echo "$t: FAILED, see $build/$t.log and $build/crashes/$t"; failed+=("$t"); fi
}
for t in "$@"; do
  [ ${#running[@]} -lt "$jobs" ] || wait_one
  run_target "$t" "$seconds" >"$build/$t.log" 2>&1 &
  running+=("$!:$t")
done
while [ ${#running[@]} -gt 0 ]; do wait_one; done
[ ${#failed[@]} -eq 0 ] || { echo "failed: ${failed[*]}" >&2; exit 1; }
