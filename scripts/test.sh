#!/usr/bin/env bash
# Builds and runs every test twice (optimised, then AddressSanitizer + UndefinedBehaviorSanitizer),
# checks that the library still builds as ZORUVU.dll for 32-bit Windows, and checks the
# scripts themselves in a scratch clone.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/build_steps.sh
zoruvu_need_packages "${ZORUVU_BUILD_PACKAGES[@]}" "${ZORUVU_TEST_PACKAGES[@]}"
zoruvu_report_testdata

run_suite() {
  local name=$1; shift
  local build=build/$name
  echo "== $name: configure and build"
  zoruvu_configure "$build" "$@"
  zoruvu_build "$build"
  echo "== $name: tests"
  zoruvu_run_tests "$build"
}

run_suite release -DCMAKE_BUILD_TYPE=Release
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORUVU_SANITIZE=ON

echo "== windows: ZORUVU.dll with the mingw-w64 i686 compiler"
zoruvu_configure build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DZORUVU_WINDOWS_DLL=ON
zoruvu_build build/windows
zoruvu_configure_only && exit 0
test -f build/windows/ZORUVU.dll
echo "ZORUVU.dll built: $(stat -c %s build/windows/ZORUVU.dll) bytes"

echo "== scripts: the showcase, then the tests, in a scratch clone (configure only)"
bash scripts/check_scripts.sh
echo "All test suites passed."
