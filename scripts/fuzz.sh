#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each from its seed corpus.
#   bash scripts/fuzz.sh                  the test command's run: a fixed
#                                         seed and a fixed number of inputs
#                                         per target (about a minute in all),
#                                         so that the same commit always
#                                         passes or always fails
#   FUZZ_SECONDS=3600 bash scripts/fuzz.sh  a long run by hand that looks for
#                                         new inputs, each target for that
#                                         long, from a fresh seed
# Both runs use the same bounds: an input's work is bounded in processor
# time (fuzz/work_bound.h), never wall time, so a busy machine stops a long
# run only on a real finding.
# A finding fails the run: its whole report (the message, the input's file
# and the stack) is printed, and the input is left in build/fuzz/findings/,
# which each run empties first so that only its own findings count. Once
# mended, a finding joins fuzz/corpus/<target>/ so that every run tries it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

cmake --preset fuzz
cmake --build --preset fuzz

work="build/fuzz/work"
findings="build/fuzz/findings"
rm -rf "$findings" "$work"
mkdir -p "$findings"
# Inputs per target in the test command's run: each under a minute of
# processor time (measured: 400,000 number texts 9 s, 20,000 calculations
# 36 s, 60,000 calculation files 6 s, 20,000 batches 73 s, 400,000 reads 5 s).
declare -A runs=([number_text]=2000000 [calculation]=30000 [calc_file]=500000 [batch]=15000
                 [checked_read]=2000000)
failed=0
for target in number_text calculation calc_file batch checked_read; do
  # A fresh work corpus each time: what an earlier run found would change
  # what this one tries.
  mkdir -p "$work/$target"
  if [[ -n "${FUZZ_SECONDS:-}" ]]; then
    budget=(-max_total_time="$FUZZ_SECONDS")
    echo "== fuzzing $target for ${FUZZ_SECONDS}s"
  else
    budget=(-seed=1 -runs="${runs[$target]}")
    echo "== fuzzing $target: ${runs[$target]} inputs from seed 1"
  fi
  log="$findings/$target.log"
  # Each target bounds an input's work itself, in processor time
  # (fuzz/work_bound.h), so that a busy machine never makes a finding.
  # libFuzzer's -timeout is wall time: here only a hang guard far above any
  # input (a lost wait, a deadlock), as -rss_limit_mb guards memory.
  if ./build/fuzz/fuzz/fuzz_"$target" "${budget[@]}" -timeout=1800 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/$target-" \
    "$work/$target" "fuzz/corpus/$target" >"$log" 2>&1 &&
    ! ls "$findings/$target-"* >/dev/null 2>&1; then
    grep -E '^(stat::|Done)' "$log" | sed 's/^/   /' || true
    rm -f "$log"
    continue
  fi
  # The whole report but libFuzzer's progress lines: the finding's message,
  # the sanitizer's report with its stack, and the input's file name.
  echo "fuzz finding in $target:" >&2
  grep -vE '^#[0-9]+[[:space:]]+(INITED|NEW|REDUCE|pulse|RELOAD|DONE)' "$log" >&2
  ls "$findings/$target-"* >&2 2>/dev/null || true
  failed=1
done
exit "$failed"
