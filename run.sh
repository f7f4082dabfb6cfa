#!/usr/bin/env bash
# Sets up the machine, builds an optimised Vurn in build/ and starts it.
# Usage: ./run.sh [datafile]
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DVURN_TESTS=OFF -DVURN_BENCH=ON
cmake --build build --parallel

exec ./build/src/vurn "$@"
