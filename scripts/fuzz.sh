#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for FUZZ_SECONDS (default 60)
# from its seed corpus. Any finding fails the run and leaves the input that
# caused it in build/fuzz/findings/, which each run empties first so that only
# its own findings count. For a long run by hand:
#   FUZZ_SECONDS=3600 bash scripts/fuzz.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
seconds="${FUZZ_SECONDS:-60}"

cmake --preset fuzz
cmake --build --preset fuzz

work="build/fuzz/work"
findings="build/fuzz/findings"
# A finding left by an earlier run says nothing about this one; a run that
# finds something anew leaves its input here again.
rm -rf "$findings"
mkdir -p "$findings"
for target in number_text calculation calc_file batch; do
  mkdir -p "$work/$target"
  echo "== fuzzing $target for ${seconds}s"
  # -timeout: seconds for one input; the calculation's own bound is far below.
  ./build/fuzz/fuzz/fuzz_"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/$target-" \
    "$work/$target" "fuzz/corpus/$target" 2>&1 | tail -n 15
  if ls "$findings/$target-"* >/dev/null 2>&1; then
    echo "fuzz finding in $target: see $findings" >&2
    exit 1
  fi
done
