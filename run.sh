#!/usr/bin/env bash
# Sets up the machine, builds an optimised Vurn in build/ and starts it.
# Usage: ./run.sh [datafile]
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DVURN_TESTS=OFF
# Only the program and its manual: the benchmarks of an earlier configuration are not rebuilt.
cmake --build build --parallel --target vurn

exec ./build/src/vurn "$@"
