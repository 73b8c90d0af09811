#!/usr/bin/env bash
# Sets up, builds and runs the tests.
#   bash scripts/test.sh          everything, as CI runs it: the formatting
#                                 check, the suite with the Debian package
#                                 test, the calculation on many threads under
#                                 ThreadSanitizer, the suite under the address
#                                 and undefined-behaviour sanitizers, and a
#                                 short run of each fuzzer
#   bash scripts/test.sh --quick  the suite only, without the package test:
#                                 for everyday work
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

quick=0
case "${1:-}" in
  --quick) quick=1 ;;
  "") ;;
  *) echo "usage: bash scripts/test.sh [--quick]" >&2; exit 2 ;;
esac

# Each stage's wall time as it ends, and all of them at the end, so that a
# stage that grows is seen (wall time: what a developer waits, never a bound).
# Beside it the processor time the stage's programs used, which a busy
# machine stretches far less than the wall time: the two together tell a
# stage that grew from a machine that was shared.
started=$SECONDS
stage_start=$SECONDS
times=()
# Seconds of processor time (user and system) of every program this script
# has waited for so far: the children's times the kernel keeps for this shell
# ($$ is this shell even inside a command substitution, where `times` would
# count the substitution's own children only).
ticks="$(getconf CLK_TCK)"
processor_seconds() {
  awk -v ticks="$ticks" '{ printf "%d", ($16 + $17) / ticks }' "/proc/$$/stat"
}
stage_processor=0
stage_done() {
  local took=$((SECONDS - stage_start))
  local now
  now="$(processor_seconds)"
  local used=$((now - stage_processor))
  times+=("$(printf '%-10s %4d:%02d %6d:%02d' "$1" $((took / 60)) $((took % 60)) \
    $((used / 60)) $((used % 60)))")
  echo "== stage $1: $((took / 60)) min $((took % 60)) s, processor $((used / 60)) min $((used % 60)) s"
  stage_start=$SECONDS
  stage_processor=$now
}
summary() {
  local total=$((SECONDS - started))
  local used
  used="$(processor_seconds)"
  echo "== stage times (min:s)"
  printf '   %-10s %7s %10s\n' stage wall processor
  printf '   %s\n' "${times[@]}"
  printf '   %-10s %4d:%02d %6d:%02d\n' total $((total / 60)) $((total % 60)) \
    $((used / 60)) $((used % 60))
}
trap summary EXIT

bash scripts/setup.sh
jobs="$(nproc)"
stage_done set-up

if ((quick)); then
  cmake --preset dev
  cmake --build --preset dev -j"$jobs"
  ctest --preset dev -j"$jobs" --label-exclude package
  stage_done dev
  exit 0
fi

bash scripts/format.sh --check
stage_done format

cmake --preset dev
cmake --build --preset dev -j"$jobs"
ctest --preset dev -j"$jobs"
stage_done dev

cmake --preset tsan
cmake --build --preset tsan -j"$jobs"
ctest --preset tsan -j"$jobs"
stage_done tsan

cmake --preset asan
cmake --build --preset asan -j"$jobs"
ctest --preset asan -j"$jobs"
stage_done asan

# A fixed seed and a fixed number of inputs per target, so that the same
# commit always passes or always fails (FUZZ_SECONDS, when set, runs longer
# from a fresh seed instead).
bash scripts/fuzz.sh
stage_done fuzzing
