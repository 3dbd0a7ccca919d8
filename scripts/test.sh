#!/usr/bin/env bash
# Builds and runs every test twice (optimised, then AddressSanitizer + UndefinedBehaviorSanitizer,
# the fuzz targets' saved inputs among them), the thread tests under ThreadSanitizer, then
# builds ZORUVU.dll for 32 and 64-bit Windows with the Windows test programs and runs
# them under Wine, and checks the scripts themselves in a scratch clone.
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

# The library and its platform, unoptimised: an intrinsic whose immediate only becomes a
# constant once the optimiser folds it compiles at every level but -O0, and a Debug build
# is the first one a developer makes.
echo "== debug: the library at -O0"
zoruvu_configure build/debug -DCMAKE_BUILD_TYPE=Debug -DZORUVU_BUILD_TESTS=OFF -DZORUVU_BUILD_EXAMPLES=OFF
zoruvu_build build/debug --target zoruvu

run_suite release -DCMAKE_BUILD_TYPE=Release
# The sanitizer suite is optimised lightly, with line tables only: it compiles in about half
# the time of -O2 -g, and its reports still name files and lines.
sanitize_flags="-O1 -g1 -DNDEBUG"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORUVU_SANITIZE=ON \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$sanitize_flags" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$sanitize_flags"

# Threads: the library and its thread tests alone, built with ThreadSanitizer (which the
# address sanitizer above excludes), optimised lightly like the sanitizer suite.
thread_flags="-O1 -g1 -DNDEBUG"
echo "== threads: configure and build (ThreadSanitizer: the library and its thread tests)"
zoruvu_configure build/threads -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORUVU_THREAD_SANITIZER=ON \
  -DZORUVU_BUILD_EXAMPLES=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$thread_flags" \
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$thread_flags"
zoruvu_build build/threads --target threads_tests
echo "== threads: tests"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 zoruvu_run_tests build/threads

build_windows() {
  local name=$1 toolchain=$2
  echo "== $name: ZORUVU.dll and the Windows test programs ($toolchain)"
  zoruvu_configure "build/$name" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DZORUVU_WINDOWS_DLL=ON
  zoruvu_build "build/$name"
  zoruvu_configure_only && return 0
  echo "ZORUVU.dll built: $(stat -c %s "build/$name/ZORUVU.dll") bytes"
}
build_windows windows cmake/mingw-i686.cmake
build_windows windows64 cmake/mingw-x86_64.cmake
zoruvu_configure_only && exit 0

echo "== windows: test programs under Wine, 32 then 64-bit"
zoruvu_need_wine
wine_start=$(date +%s)
bash scripts/wine_session.sh --dir build/wine-session bash -c \
  'ctest --test-dir build/windows --no-tests=error --output-on-failure &&
   ctest --test-dir build/windows64 --no-tests=error --output-on-failure'
echo "Wine step: $(($(date +%s) - wine_start)) s"

echo "== scripts: the showcase, then the tests, in a scratch clone (configure only)"
bash scripts/check_scripts.sh
echo "All test suites passed."
