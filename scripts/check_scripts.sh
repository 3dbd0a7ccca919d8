#!/usr/bin/env bash
# Checks the scripts themselves the way a new user meets them: in a scratch clone of the
# working tree (uncommitted files included), the showcase script, then the test script.
# Building everything twice would double the test time, so the scripts run with
# ZORUVU_CONFIGURE_ONLY: each configures its build directories for real and records what
# it got. The check fails when
#   - two configures gave one build directory different options (a later script would
#     reuse a build made for another purpose, as a test run over a showcase build did);
#   - a test suite's directory is not configured with its tests, or the unoptimised
#     library build (build/debug) is not a Debug build without them, or the thread tests'
#     ThreadSanitizer build (build/threads) is missing or another build has ThreadSanitizer;
#   - running the tests of a directory that has none passes.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
source scripts/build_steps.sh

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
clone=$scratch/zoruvu
mkdir -p "$clone"
git ls-files -z --cached --others --exclude-standard |
  tar -c --null -T - 2>/dev/null | tar -x -C "$clone"
# The conformance files stay where they are; the clone is pointed at them.
export ZORUVU_TESTDATA_DIR
ZORUVU_TESTDATA_DIR=$(zoruvu_testdata_dir)
log=$scratch/configured
: >"$log"

fail() { echo "check_scripts: $*" >&2; exit 1; }

(cd "$clone" && ZORUVU_CONFIGURE_ONLY=$log bash scripts/showcase.sh >/dev/null) ||
  fail "scripts/showcase.sh failed"
(cd "$clone" && ZORUVU_CONFIGURE_ONLY=$log bash scripts/test.sh >/dev/null) ||
  fail "scripts/test.sh failed after scripts/showcase.sh"

# One set of options per build directory.
declare -A first
while read -r dir options; do
  [ -n "${first[$dir]+set}" ] || first[$dir]=$options
  [ "${first[$dir]}" = "$options" ] ||
    fail "$dir was configured twice with different options:"$'\n'"  ${first[$dir]}"$'\n'"  $options"
done <"$log"

# The test suites are configured with their tests, the sanitizer suite with sanitizers.
for dir in build/release build/sanitize; do
  grep -q "^$dir .*ZORUVU_BUILD_TESTS:BOOL=ON" "$log" || fail "$dir is not configured with its tests"
done
grep -q "^build/sanitize .*ZORUVU_SANITIZE:BOOL=ON" "$log" || fail "build/sanitize has no sanitizers"
# The thread tests have a ThreadSanitizer build of their own, with its tests and nothing else
# sanitized; no other suite has ThreadSanitizer.
grep -q "^build/threads .*ZORUVU_BUILD_TESTS:BOOL=ON .*ZORUVU_SANITIZE:BOOL=OFF .*ZORUVU_THREAD_SANITIZER:BOOL=ON" "$log" ||
  fail "build/threads is not a ThreadSanitizer build of the thread tests"
if grep -v "^build/threads " "$log" | grep -q "ZORUVU_THREAD_SANITIZER:BOOL=ON"; then
  fail "a build other than build/threads has ThreadSanitizer"
fi
# The unoptimised build is a Debug build of the library alone.
grep -q "^build/debug CMAKE_BUILD_TYPE:STRING=Debug .*ZORUVU_BUILD_TESTS:BOOL=OFF" "$log" ||
  fail "build/debug is not a Debug build of the library alone"

# The test step refuses a directory without tests: the showcase's has none.
if (cd "$clone" && zoruvu_run_tests build/showcase >/dev/null 2>&1); then
  fail "running the tests of a directory without tests passed"
fi
echo "Scripts checked: $(cut -d' ' -f1 "$log" | sort -u | tr '\n' ' ')"
