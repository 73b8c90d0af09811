#!/usr/bin/env bash
# The window's whole start against a Qt window with one label built on its
# own: each started as a process on the offscreen platform until its first
# painted frame, the two interleaved so that a change in the machine's load
# falls on both; medians of wall time, processor time and peak memory, and
# their ratios.
#   bash bench/window_start.sh [build dir (build/dev)] [runs (20)]
# KORVEL_FIRST_FRAME=<program> times another build's window against the same
# label window (the figures before a change).
set -euo pipefail
build="${1:-build/dev}"
runs="${2:-20}"
window="${KORVEL_FIRST_FRAME:-$build/bench/korvel_first_frame}"
label="$build/bench/label_first_frame"
for program in "$window" "$label"; do
  [[ -x "$program" ]] || {
    echo "no $program: cmake --build $build --target korvel_first_frame label_first_frame" >&2
    exit 1
  }
done
export QT_QPA_PLATFORM=offscreen
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# The label window opens at the size the window does.
size="$("$window" 2>/dev/null | tail -1)"

# One run: wall seconds (to the nanosecond; time(1) gives hundredths), user +
# system seconds, peak resident kB.
measure() {
  local start end
  start="$(date +%s%N)"
  /usr/bin/time -o "$scratch/time" -f '%U %S %M' "$@" >/dev/null 2>&1
  end="$(date +%s%N)"
  read -r user system peak <"$scratch/time"
  echo "$(echo "scale=6; ($end - $start) / 1000000000" | bc) $(echo "$user + $system" | bc) $peak"
}
: >"$scratch/window"
: >"$scratch/label"
for ((i = 0; i < runs; i++)); do
  measure "$window" >>"$scratch/window"
  measure "$label" --size "$size" >>"$scratch/label"
done

median() { # column of a file
  cut -d' ' -f"$2" "$1" | sort -g | awk '{ v[NR] = $1 } END {
    if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
printf '%-22s %10s %12s %12s\n' "median of $runs" "wall ms" "processor ms" "peak MiB"
for who in window label; do
  printf '%-22s %10.1f %12.1f %12.1f\n' "$who" \
    "$(echo "$(median "$scratch/$who" 1) * 1000" | bc)" \
    "$(echo "$(median "$scratch/$who" 2) * 1000" | bc)" \
    "$(echo "scale=3; $(median "$scratch/$who" 3) / 1024" | bc)"
done
ratio() { echo "scale=2; $(median "$scratch/window" "$1") / $(median "$scratch/label" "$1")" | bc; }
printf '%-22s %10s %12s %12s\n' "window / label" "$(ratio 1)" "$(ratio 2)" "$(ratio 3)"
echo "libraries mapped at start: window $(LD_TRACE_LOADED_OBJECTS=1 "$window" | grep -c '=>'), label $(LD_TRACE_LOADED_OBJECTS=1 "$label" | grep -c '=>')"
