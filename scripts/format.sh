#!/usr/bin/env bash
# Formats our own C++ sources with the committed .clang-format.
#   bash scripts/format.sh          rewrite the files in place
#   bash scripts/format.sh --check  change nothing; list the files that differ and fail
# One clang-format version only (Debian 12's clang-format-14): another version
# lays out some constructs differently, and the check would flip-flop between
# machines.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

wanted_major=14
folders=(engine io report files export wizard app bench fuzz)

mode=fix
case "${1:-}" in
  --check) mode=check ;;
  "") ;;
  *) echo "usage: bash scripts/format.sh [--check]" >&2; exit 2 ;;
esac

tool="${CLANG_FORMAT:-}"
if [[ -z "$tool" ]]; then
  tool="$(command -v clang-format-$wanted_major || true)"
fi
if [[ -z "$tool" ]]; then
  echo "format: clang-format-$wanted_major not found (Debian package clang-format-$wanted_major;" \
       "bash scripts/setup.sh installs it)" >&2
  exit 1
fi
version="$("$tool" --version)"
if [[ ! "$version" =~ version\ $wanted_major\. ]]; then
  echo "format: $tool is \"$version\"; the layout is pinned to clang-format $wanted_major" >&2
  exit 1
fi

# Our sources only: tracked files and new ones not ignored; the build trees,
# where generated files live, are ignored.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- "${folders[@]}" |
    grep -E '\.(h|hpp|cpp|cc)$' | while read -r f; do [[ -f "$f" ]] && echo "$f"; done)
else
  mapfile -t files < <(find "${folders[@]}" -type f \( -name '*.h' -o -name '*.hpp' \
    -o -name '*.cpp' -o -name '*.cc' \) | sort)
fi
if ((${#files[@]} == 0)); then
  echo "format: no sources found under ${folders[*]}" >&2
  exit 1
fi

if [[ "$mode" == fix ]]; then
  "$tool" -i --style=file "${files[@]}"
  echo "format: ${#files[@]} files formatted with $tool"
  exit 0
fi

unformatted=()
for f in "${files[@]}"; do
  if ! "$tool" --style=file --dry-run --Werror "$f" >/dev/null 2>&1; then
    unformatted+=("$f")
  fi
done
if ((${#unformatted[@]})); then
  echo "format: these files differ from the committed .clang-format:" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  echo "fix them with: bash scripts/format.sh" >&2
  exit 1
fi
echo "format: ${#files[@]} files match .clang-format"
