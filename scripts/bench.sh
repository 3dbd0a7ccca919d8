#!/usr/bin/env bash
# Builds and runs the benchmarks (optimised). Arguments go to every benchmark program,
# for example --benchmark_filter=BltFast.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/build_steps.sh
zoruvu_need_packages "${ZORUVU_BUILD_PACKAGES[@]}" "${ZORUVU_BENCH_PACKAGES[@]}"
build=build/bench
zoruvu_configure "$build" -DZORUVU_BUILD_TESTS=OFF -DZORUVU_BUILD_BENCH=ON
zoruvu_build "$build"
zoruvu_configure_only && exit 0
for program in "$build"/bench/*_bench; do
  [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  case "$program" in
    # Real windows need an X server: a virtual one of its own, pinned with the program to
    # one core so that the server's copy of each frame counts against the present.
    */window_bench) taskset -c "$(( $(zoruvu_jobs) - 1 ))" \
        bash scripts/with_virtual_display.sh "$program" "$@" ;;
    *) "$program" "$@" ;;
  esac
done
