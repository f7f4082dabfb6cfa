#!/usr/bin/env bash
# Configures build-test/: Vurn, its tests and the readers' fuzz program, built
# with AddressSanitizer and UndefinedBehaviorSanitizer (test.sh, fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
# Line tables only (-g1): a sanitizer report still names file and line, and
# the build takes a quarter less time than with full debug information. Each
# library and test program compiles as one unity batch: a cold build takes a
# third less processor time than in batches of eight. clang builds it in
# half the processor time of GCC (named here, so that a build-test/ made
# with another compiler is configured afresh), and only clang builds the
# fuzz program, which reuses the tests' libraries.
cmake -S . -B build-test "${generator[@]}" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DVURN_SANITIZE=ON -DVURN_TESTS=ON -DVURN_FUZZ=ON -DVURN_UNITY_BATCH=0
