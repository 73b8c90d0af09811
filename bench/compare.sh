#!/usr/bin/env bash
# Builds the benchmarks of a base commit and of the working tree side by
# side, runs them interleaved, and prints each headline figure's two medians
# and their ratio (new / base), marking a ratio above 1.05.
#   bash bench/compare.sh            against the last landed main (branch main)
#   bash bench/compare.sh BASE       against any commit, branch or tag
#   ROUNDS=5 REPETITIONS=5 bash bench/compare.sh
# The base is exported from git into build/compare/base-<commit>/ and built
# there with the dev preset (kept, so a second comparison builds nothing);
# the working tree's targets are built in build/dev. Only the benchmark
# targets and korvel-cli are built. A figure whose benchmark the base lacks
# prints "—".
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

base="${1:-main}"
sha="$(git rev-parse --verify "$base^{commit}")"
compare="$root/build/compare"
basetree="$compare/base-${sha:0:12}"
jobs="${JOBS:-$(nproc)}"
targets=(engine_bench batch_bench shift_map_bench solid_sheet_bench window_bench korvel-cli)

# The shared compiler cache, when there is one, for both trees.
if command -v ccache >/dev/null && [[ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ]]; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
fi

# Builds those of the targets that the tree at $1 has, in its build/dev.
build_tree() {
  local tree="$1" have=()
  (cd "$tree" && cmake --preset dev >/dev/null)
  local known
  known="$(cmake --build "$tree/build/dev" --target help)"
  for t in "${targets[@]}"; do
    grep -q "^$t:" <<<"$known" && have+=("$t")
  done
  cmake --build "$tree/build/dev" -j"$jobs" --target "${have[@]}"
}

started=$SECONDS
if [[ ! -f "$basetree/src/CMakeLists.txt" ]]; then
  rm -rf "$basetree"
  mkdir -p "$basetree/src"
  git archive "$sha" | tar -x -C "$basetree/src"
fi
echo "== building the base, $base (${sha:0:12})"
build_tree "$basetree/src"
echo "== building the working tree"
build_tree "$root"

# The floor of the window's start, built on its own with nothing of ours.
floor="$compare/one_label_window"
if [[ ! -x "$floor" || "$root/bench/one_label_window.cpp" -nt "$floor" ]]; then
  # shellcheck disable=SC2046
  c++ -std=c++20 -O2 -fPIC -o "$floor" "$root/bench/one_label_window.cpp" \
    $(pkg-config --cflags --libs Qt6Widgets)
fi
echo "== built in $((SECONDS - started)) s; running"

python3 "$root/bench/compare.py" --base "$basetree/src/build/dev" --new "$root/build/dev" \
  --floor "$floor" --base-name "$base ${sha:0:12}" --file "$root/fuzz/corpus/calc_file/spur_20_40" \
  --rounds "${ROUNDS:-5}" --repetitions "${REPETITIONS:-5}"
echo "== $((SECONDS - started)) s in all"
