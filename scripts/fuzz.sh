#!/usr/bin/env bash
# scripts/fuzz.sh MINUTES [STEM...]: fuzzes every file reader's target (or
# only the targets named, each the stem of a tests/fuzz/<stem>_fuzz.cpp, e.g.
# `scripts/fuzz.sh 20 fastafile tpsfile`) for MINUTES minutes, as many
# targets at once as there are cores (FUZZ_JOBS=N to use fewer), then merges
# what each run found into its seed corpus tests/fuzz/corpus/<stem>/, keeping
# only the inputs that reach new code (libFuzzer -merge=1). Prints each
# target's executions, rate and crashes; crashing inputs are kept in
# build-fuzz/artifacts/. A target that crashes is started again until its
# time is up (or has crashed 20 times). Exits with 1 when any target crashed.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:?usage: scripts/fuzz.sh MINUTES [STEM...]}
shift
jobs=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}

./scripts/configure-test.sh >/dev/null
cmake --build build-test --parallel "$jobs" --target vurn-fuzz >/dev/null
mkdir -p build-fuzz/artifacts build-fuzz/logs build-fuzz/found

# Executions of one libFuzzer run from its log: the final statistics, or the
# last progress line when a crash cut the run short.
executions() {
  local n
  n=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$1" | grep -o '[0-9]*$' | tail -1)
  [[ -n $n ]] || n=$(grep -o '^#[0-9]*' "$1" | tr -d '#' | tail -1)
  echo "${n:-0}"
}

# The longest input a target tries: 4 KB, or its longest seed (a workbook
# is larger).
max_len() {
  local longest
  longest=$(find "$1" -type f -printf '%s\n' 2>/dev/null | sort -n | tail -1)
  echo $((${longest:-0} > 4096 ? longest : 4096))
}

fuzz_for() {
  local stem=$1 seconds=$2 found log stamp left started execs=0 len
  local fuzzer=build-test/tests/fuzz/vurn-fuzz
  len=$(max_len tests/fuzz/corpus/"$stem")
  found=build-fuzz/found/$stem
  log=build-fuzz/logs/$stem.long.log
  stamp=build-fuzz/logs/$stem.started
  rm -rf "$found"; mkdir -p "$found" tests/fuzz/corpus/"$stem"
  : >"$log"; touch "$stamp"
  started=$(date +%s)
  left=$seconds
  while ((left > 0)); do
    VURN_FUZZ_TARGET=$stem "$fuzzer" -max_total_time="$left" -max_len="$len" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
      -artifact_prefix=build-fuzz/artifacts/"$stem"- "$found" tests/fuzz/corpus/"$stem" >"$log.run" 2>&1 || true
    execs=$((execs + $(executions "$log.run")))
    cat "$log.run" >>"$log"
    left=$((seconds - ($(date +%s) - started)))
    # A crash on the seeds themselves would only repeat: 20 are enough.
    (($(find build-fuzz/artifacts -name "$stem-*" -newer "$stamp" | wc -l) < 20)) || break
  done
  rm -f "$log.run"
  VURN_FUZZ_TARGET=$stem "$fuzzer" -merge=1 -max_len="$len" -rss_limit_mb=2048 -timeout=10 tests/fuzz/corpus/"$stem" "$found" \
    >build-fuzz/logs/"$stem".merge.log 2>&1 || true
  printf '%-20s %12d executions %9d/s %3d crashes\n' "$stem" "$execs" $((execs / (seconds > 0 ? seconds : 1))) \
    "$(find build-fuzz/artifacts -name "$stem-*" -newer "$stamp" | wc -l)"
}
export -f executions max_len fuzz_for

seconds=$((minutes * 60))
touch build-fuzz/logs/started
for stem; do
  [[ -f tests/fuzz/${stem}_fuzz.cpp ]] || { echo "no fuzz target $stem (tests/fuzz/${stem}_fuzz.cpp)" >&2; exit 2; }
done
# The targets named, or every target: one per tests/fuzz/<stem>_fuzz.cpp.
targets() {
  if (($# == 0)); then
    for source in tests/fuzz/*_fuzz.cpp; do
      printf '%s\0' "$(basename "$source" _fuzz.cpp)"
    done
  else
    printf '%s\0' "$@"
  fi
}

results=$(targets "$@" |
  xargs -0 -r -I{} -P "$jobs" bash -c 'fuzz_for "$1" "$2"' fuzz_for {} "$seconds")
echo "$results"
if grep -q ' [1-9][0-9]* crashes$' <<<"$results"; then
  echo "Crashing inputs:"
  find build-fuzz/artifacts -type f -newer build-fuzz/logs/started
  exit 1
fi
