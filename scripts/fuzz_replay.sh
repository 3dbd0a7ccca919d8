#!/usr/bin/env bash
# Replays every saved input of one fuzz target through its replay program (a test of the
# suites, fuzz/Replay.cmake): the saved corpus fuzz/corpus/TARGET, every input that ever
# failed (fuzz/regressions/TARGET) and the seeds scripts/fuzz_seeds.sh generates from the
# conformance files.
#   scripts/fuzz_replay.sh REPLAY_PROGRAM TARGET [OLE_SEED_PROGRAM]
set -euo pipefail
replay=$1 target=$2 seed_program=${3:-}
cd "$(dirname "$0")/.."
source scripts/fuzz_seeds.sh
seeds=$(mktemp -d)
trap 'rm -rf "$seeds"' EXIT
zoruvu_fuzz_seeds "$target" "$seeds" "$seed_program"
paths=("fuzz/corpus/$target")
if [ -d "fuzz/regressions/$target" ]; then paths+=("fuzz/regressions/$target"); fi
if [ -n "$(ls -A "$seeds")" ]; then paths+=("$seeds"); fi
"$replay" "${paths[@]}"
