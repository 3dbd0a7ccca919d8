#!/usr/bin/env bash
# Builds and runs every test twice (optimised, then AddressSanitizer + UndefinedBehaviorSanitizer),
# then builds ZORUVU.dll for 32 and 64-bit Windows with the Windows test programs and runs
# them under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
zoruvu_need_packages "${ZORUVU_BUILD_PACKAGES[@]}" "${ZORUVU_TEST_PACKAGES[@]}"
jobs=$(zoruvu_jobs)

run_suite() {
  local name=$1; shift
  local build=build/$name
  echo "== $name: configure and build"
  cmake -S . -B "$build" "$@" >/dev/null
  cmake --build "$build" -j "$jobs" >/dev/null
  echo "== $name: tests"
  ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 900
}

run_suite release -DCMAKE_BUILD_TYPE=Release
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORUVU_SANITIZE=ON

build_windows() {
  local name=$1 toolchain=$2
  echo "== $name: ZORUVU.dll and the Windows test programs ($toolchain)"
  cmake -S . -B "build/$name" --no-warn-unused-cli -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DZORUVU_WINDOWS_DLL=ON >/dev/null
  cmake --build "build/$name" -j "$jobs" >/dev/null
  echo "ZORUVU.dll built: $(stat -c %s "build/$name/ZORUVU.dll") bytes"
}
build_windows windows cmake/mingw-i686.cmake
build_windows windows64 cmake/mingw-x86_64.cmake

echo "== windows: test programs under Wine, 32 then 64-bit"
zoruvu_need_wine
wine_start=$(date +%s)
bash scripts/wine_session.sh --dir build/wine-session bash -c \
  'ctest --test-dir build/windows --output-on-failure && ctest --test-dir build/windows64 --output-on-failure'
echo "Wine step: $(($(date +%s) - wine_start)) s"
echo "All test suites passed."
