#!/usr/bin/env bash
# Builds and runs every test twice (optimised, then AddressSanitizer + UndefinedBehaviorSanitizer)
# and checks that the library still builds as ZORUVU.dll for 32-bit Windows.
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

echo "== windows: ZORUVU.dll with the mingw-w64 i686 compiler"
cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
  -DCMAKE_BUILD_TYPE=Release -DZORUVU_WINDOWS_DLL=ON >/dev/null
cmake --build build/windows -j "$jobs" >/dev/null
test -f build/windows/ZORUVU.dll
echo "ZORUVU.dll built: $(stat -c %s build/windows/ZORUVU.dll) bytes"
echo "All test suites passed."
