# Sourced by the other scripts: configuring, building and testing a build directory.
#
# Every script has a build directory of its own, and every configure sets each of the
# project's options, so that a directory configured earlier with other options (by another
# script, or by hand) is put right instead of reused as it stands.
#
# With ZORUVU_CONFIGURE_ONLY set to a file, the scripts configure their directories, append
# what each got to that file, and build, run and test nothing: scripts/check_scripts.sh
# checks the scripts this way in a scratch clone.

# Where the loaders' conformance files are: ZORUVU_TESTDATA_DIR, else ../shared/testdata.
zoruvu_testdata_dir() {
  local dir=${ZORUVU_TESTDATA_DIR:-$PWD/../shared/testdata}
  if [ -d "$dir" ]; then (cd "$dir" && pwd); else echo "$dir"; fi
}

# One line on where the conformance files were looked for, and how to point the build at
# them when they were not there.
zoruvu_report_testdata() {
  local dir
  dir=$(zoruvu_testdata_dir)
  if [ -d "$dir" ]; then
    echo "Conformance files: $dir"
  else
    echo "Conformance files: not found at $dir, so their tests will be skipped;" \
      "set ZORUVU_TESTDATA_DIR=/path/to/testdata (the folder holding bmp/ and gif/) to run them"
  fi
}

zoruvu_configure_only() { [ -n "${ZORUVU_CONFIGURE_ONLY:-}" ]; }

# zoruvu_configure BUILD_DIR [-DOPTION=VALUE...]: the project's defaults, then the caller's.
zoruvu_configure() {
  local build=$1; shift
  cmake -S . -B "$build" --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release \
    -DZORUVU_BUILD_TESTS=ON -DZORUVU_BUILD_EXAMPLES=ON -DZORUVU_BUILD_TOOLS=ON -DZORUVU_BUILD_BENCH=OFF \
    -DZORUVU_SANITIZE=OFF -DZORUVU_THREAD_SANITIZER=OFF -DZORUVU_WINDOWS_DLL=OFF \
    -DZORUVU_TESTDATA_DIR="$(zoruvu_testdata_dir)" "$@" >/dev/null
  if zoruvu_configure_only; then
    echo "$build $(grep -E '^(CMAKE_BUILD_TYPE|ZORUVU_[A-Z_]+):' "$build/CMakeCache.txt" |
      grep -v '^ZORUVU_TESTDATA_DIR' | sort | tr '\n' ' ')" >>"$ZORUVU_CONFIGURE_ONLY"
  fi
}

# zoruvu_build BUILD_DIR [cmake --build arguments...]
zoruvu_build() {
  local build=$1; shift
  zoruvu_configure_only && return 0
  cmake --build "$build" -j "$(zoruvu_jobs)" "$@" >/dev/null
}

# zoruvu_run_tests BUILD_DIR: every test of the directory; a directory with no tests fails.
zoruvu_run_tests() {
  zoruvu_configure_only && return 0
  ctest --test-dir "$1" -j "$(zoruvu_jobs)" --no-tests=error --output-on-failure --timeout 900
}
