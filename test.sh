#!/usr/bin/env bash
# Sets up the machine, builds Vurn and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-test/, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S . -B build-test "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DVURN_SANITIZE=ON -DVURN_TESTS=ON
cmake --build build-test --parallel

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir build-test --output-on-failure --parallel "$jobs"
