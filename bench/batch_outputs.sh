#!/bin/sh
# Every output of the command line's batch and reports that a change for
# speed must leave byte for byte as it was, written into DIR by the given
# korvel-cli; compare two such directories with `diff -r` (or cmp):
#   bench/batch_outputs.sh OLD/korvel-cli /tmp/old
#   bench/batch_outputs.sh build/dev/app/cli/korvel-cli /tmp/new
#   diff -r /tmp/old /tmp/new
set -eu
cli=$1
dir=$2
here=$(dirname "$0")
cases=$here/../output/tests/golden/cases
mkdir -p "$dir/in" "$dir/files"
[ -f "$dir/in/start.jsonl" ] || python3 "$here/batch_inputs.py" start 10000 >"$dir/in/start.jsonl"
[ -f "$dir/in/varied.jsonl" ] || python3 "$here/batch_inputs.py" varied 4000 7 >"$dir/in/varied.jsonl"
[ -f "$dir/in/varied2.jsonl" ] || python3 "$here/batch_inputs.py" varied 3000 11 >"$dir/in/varied2.jsonl"
# The golden cases, each on one line, and 300 varied pairs as files.
for f in "$cases"/*.korvel; do tr -d '\n' <"$f"; echo; done >"$dir/in/golden.jsonl"
head -n 300 "$dir/in/varied2.jsonl" | split -l 1 -d -a 3 --additional-suffix=.korvel - "$dir/files/v"
for sep in . ,; do
    for input in start varied varied2 golden; do
        "$cli" --json --separator "$sep" - <"$dir/in/$input.jsonl" \
            >"$dir/$input.$sep.json" 2>"$dir/$input.$sep.err" || true
    done
    "$cli" --separator "$sep" "$cases"/*.korvel >"$dir/golden.$sep.txt" 2>"$dir/golden.$sep.txt.err" || true
    "$cli" --json --separator "$sep" "$cases"/*.korvel >"$dir/golden-files.$sep.json" 2>&1 || true
    "$cli" --separator "$sep" "$dir"/files/*.korvel >"$dir/files.$sep.txt" 2>"$dir/files.$sep.txt.err" || true
    "$cli" --sections 1,3,5 --separator "$sep" "$dir"/files/*.korvel >"$dir/files-sections.$sep.txt" 2>&1 || true
    "$cli" --json --sections 2,4,6,8 --separator "$sep" - <"$dir/in/varied.jsonl" >"$dir/varied-sections.$sep.json" 2>&1 || true
done
