#!/usr/bin/env bash
# Writes the generated seeds of one fuzz target into a folder: the conformance files
# (where zoruvu_testdata_dir of build_steps.sh says), each behind the control bytes that make
# it a whole case of the target, and for ole_picture the PNG and JPEG files its seed
# program makes. Sourced by scripts/fuzz.sh and scripts/fuzz_replay.sh:
#   zoruvu_fuzz_seeds TARGET FOLDER [OLE_SEED_PROGRAM]
# Targets whose inputs are byte programs (region, text, animation, drawing, transition)
# get a few small programs here; their saved corpus in fuzz/corpus holds the rest.

source "$(dirname "${BASH_SOURCE[0]}")/build_steps.sh"

# Writes printf-style control bytes $2 followed by file $3 to $1.
zoruvu_fuzz_seed_file() { { printf "$2"; cat "$3"; } >"$1"; }

# N zero bytes, for control blocks.
zoruvu_fuzz_zeros() { head -c "$1" /dev/zero; }

zoruvu_fuzz_seeds() {
  local target=$1 out=$2 seed_program=${3:-}
  local testdata
  testdata=$(zoruvu_testdata_dir)
  local gifs=() bmps=() f b
  if [ -d "$testdata/gif" ]; then gifs=("$testdata"/gif/*.gif); fi
  if [ -d "$testdata/bmp/good" ]; then bmps=("$testdata"/bmp/good/*.bmp); fi
  mkdir -p "$out"
  case $target in
    gif)  # byte 0 bit 0: the 32-bit display
      for f in "${gifs[@]}"; do zoruvu_fuzz_seed_file "$out/$(basename "$f")" '\001' "$f"; done ;;
    ole_picture)
      if [ -n "$seed_program" ]; then "$seed_program" "$out"; fi
      for f in "${gifs[@]}" "${bmps[@]}"; do cp "$f" "$out/"; done ;;
    editor)  # GifDataToPicture_Editor at 16 bits, EdgingAlpha_Editor over {0, 0, 24, 20},
             # vek_BitmapDataToPicture_Editor
      for f in "${gifs[@]}"; do
        zoruvu_fuzz_seed_file "$out/$(basename "$f")" '\000' "$f"
        zoruvu_fuzz_seed_file "$out/rect-$(basename "$f")" '\004\000\000\030\024' "$f"
      done
      for f in "${bmps[@]}"; do zoruvu_fuzz_seed_file "$out/$(basename "$f")" '\002' "$f"; done ;;
    mask_picture)  # every builder over every pair of depths
      for f in "${gifs[@]}"; do
        for b in 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15; do
          zoruvu_fuzz_seed_file "$out/$b-$(basename "$f")" "\\$(printf %03o $b)" "$f"
        done
      done ;;
    bmp)  # every display format; the rest of the 8 control bytes zero
      for f in "${bmps[@]}"; do
        for b in 0 1 2 3 4; do
          zoruvu_fuzz_seed_file "$out/$b-$(basename "$f")" "\\$(printf %03o $b)\\000\\000\\000\\000\\000\\000\\000" "$f"
        done
      done ;;
    dib)  # the DIB of each file (what follows its 14-byte file header) into each kind of
          # device context, through each entry point
      for f in "${bmps[@]}"; do
        for b in 0 1 2 3 4 5 6 7 8 9 10 11; do
          { printf "\\000\\000\\$(printf %03o $b)\\000\\$(printf %03o $((b % 3)))"; zoruvu_fuzz_zeros 27
            tail -c +15 "$f"; } >"$out/$b-$(basename "$f")"
        done
      done ;;
    mask_file)  # every picture format, both builders
      for f in "${gifs[@]}"; do
        for b in 0 1 2 3 4 5 6 7; do
          { printf "\\$(printf %03o $b)"; zoruvu_fuzz_zeros 39; cat "$f"; } >"$out/$b-$(basename "$f")"
        done
      done ;;
    text)  # a line in several code pages, each in the character sets that read it
      local i=0 t cs
      for t in 'Hello, world' $'\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd' $'\xc4\xe3\xba\xc3' \
               $'\xa7\x41\xa6\x6e' $'\xbe\xc8\xb3\xe7' $'\xcf\xf0\xe8\xe2\xe5\xf2' $'Caf\xe9'; do
        for cs in 0 3 4 6 7 14; do
          i=$((i + 1))
          # every call, the cache check, the whole text (control bytes 22 and 23)
          { printf "\\000\\000\\000\\$(printf %03o $cs)"; zoruvu_fuzz_zeros 18; printf '\377\000'
            printf '%s' "$t"; } >"$out/line-$i"
        done
      done ;;
    region|animation|drawing|transition)  # a few steps of each kind
      for b in 0 1 2 3 4 5 6 7 8 9; do
        printf "\\$(printf %03o $b)\\$(printf %03o $b)\\001\\002\\003\\004\\005\\006\\007\\010\\000\\000\\000\\000" \
          >"$out/steps-$b"
      done ;;
    *) echo "fuzz_seeds: unknown target $target" >&2; return 2 ;;
  esac
}
