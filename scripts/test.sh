#!/usr/bin/env bash
# Sets up, builds and runs every test: the suite, the same suite under the
# address and undefined-behaviour sanitizers, and a short run of each fuzzer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
jobs="$(nproc)"

cmake --preset dev
cmake --build --preset dev -j"$jobs"
ctest --preset dev -j"$jobs"

cmake --preset tsan
cmake --build --preset tsan -j"$jobs"
ctest --preset tsan -j"$jobs"

cmake --preset asan
cmake --build --preset asan -j"$jobs"
ctest --preset asan -j"$jobs"

FUZZ_SECONDS="${FUZZ_SECONDS:-60}" bash scripts/fuzz.sh
