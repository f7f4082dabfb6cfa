#!/usr/bin/env bash
# Sets up the machine, builds Vurn and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-test/, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh

./scripts/configure-test.sh
cmake --build build-test --parallel

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc 2>/dev/null || echo 2)
# Every test runs once: a sanitizer report, even one that shows in one run
# of two, is a fault and fails the run. Each report is also written to a file
# of its own, so that one made by a program a test starts (vurn-drive) fails
# the run even where that test does not read its exit status.
reports=build-test/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
status=0
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:log_path=$PWD/$reports/asan \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:log_path=$PWD/$reports/ubsan \
  ctest --test-dir build-test --output-on-failure --parallel "$jobs" || status=$?
if [ -n "$(find "$reports" -type f -size +0)" ]; then
  for report in "$reports"/*; do
    [ -s "$report" ] && { echo "== sanitizer report $report =="; cat "$report"; }
  done
  echo "Sanitizer reports were made: the run fails"
  exit 1
fi
[ "$status" -eq 0 ] || exit "$status"

# libFuzzer: every reader's fuzz target, built above into the one program
# build-test/tests/fuzz/vurn-fuzz and run for 10 seconds each from its seed
# corpus (new inputs stay in build-fuzz/), as many targets at once as there
# are cores; a target's log is shown when it finds a fault. One input counts
# as hanging after a minute, a bound no load reaches with a reader that works.
mkdir -p build-fuzz/artifacts build-fuzz/logs
fuzz_target() {
  local stem=$1 work log len
  # Inputs up to 4 KB, or the longest seed (a workbook is larger).
  len=$(find tests/fuzz/corpus/"$stem" -type f -printf '%s\n' 2>/dev/null | sort -n | tail -1)
  len=$((${len:-0} > 4096 ? len : 4096))
  work=build-fuzz/corpus/$stem
  log=build-fuzz/logs/$stem.log
  mkdir -p "$work"
  echo "Fuzzing $stem for 10 s"
  if ! VURN_FUZZ_TARGET=$stem build-test/tests/fuzz/vurn-fuzz -max_total_time=10 -max_len="$len" -rss_limit_mb=2048 \
    -timeout=60 -print_final_stats=1 -artifact_prefix=build-fuzz/artifacts/"$stem"- "$work" tests/fuzz/corpus/"$stem" \
    >"$log" 2>&1; then
    cat "$log"
    echo "Fuzz target $stem found a fault"
    return 1
  fi
}
export -f fuzz_target
# The targets: one per tests/fuzz/<stem>_fuzz.cpp.
for source in tests/fuzz/*_fuzz.cpp; do
  printf '%s\0' "$(basename "$source" _fuzz.cpp)"
done | xargs -0 -r -n 1 -P "$jobs" bash -c 'fuzz_target "$1"' fuzz_target
