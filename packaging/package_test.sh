#!/usr/bin/env bash
# Builds the Debian package from a built tree, installs it with dpkg into a
# scratch root, checks what it put there against what the tree installs,
# removes it and checks that nothing of it is left, and runs lintian.
#   bash packaging/package_test.sh <cpack> <build dir> <version>
set -euo pipefail
cpack="$1"
build="$(cd "$2" && pwd)"
version="$3"

scratch="$build/package-test"
rm -rf "$scratch"
mkdir -p "$scratch"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

echo "== cpack -G DEB"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; exit 1; }
deb="$scratch/out/korvel_${version}_amd64.deb"
if [[ ! -f "$deb" ]]; then
  echo "FAIL: no $(basename "$deb"); cpack made:" >&2
  ls "$scratch/out" >&2
  exit 1
fi

echo "== control fields"
dpkg-deb -I "$deb" control | sed 's/^/   /'
field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == korvel ]] || fail "Package is '$(field Package)'"
[[ "$(field Version)" == "$version" ]] || fail "Version is '$(field Version)'"
[[ "$(field Architecture)" == amd64 ]] || fail "Architecture is '$(field Architecture)'"
# The first name of each dependency (alternatives and versions aside).
depends="$(field Depends | tr ',' '\n' | sed -E 's/^ *([^ (|]+).*/\1/')"
# dpkg-shlibdeps found the libraries, and the plugins named by hand are there.
# OpenCASCADE's runtime libraries come in through the solids' plug-in.
for needed in libc6 libstdc++6 libqt6core6 libqt6widgets6 qt6-qpa-plugins libqt6svg6 \
              libocct-foundation-7.6 libocct-modeling-algorithms-7.6 libocct-data-exchange-7.6; do
  grep -qx -- "$needed" <<<"$depends" || fail "Depends lacks $needed"
done
repeated="$(sort <<<"$depends" | uniq -d)"
[[ -z "$repeated" ]] || fail "Depends names twice: $repeated"
# Every dependency is a package this Debian knows: the build machine has them
# all, as the package is built against them.
for name in $depends; do
  dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed' ||
    fail "dependency $name is not an installed Debian package here"
done

echo "== dpkg -i into a scratch root"
root="$scratch/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
# The scratch root holds no other package, so the dependencies cannot be met
# there; the check above stands for them.
dpkg_root=(dpkg --root="$root" --log="$scratch/dpkg.log" --force-depends)
((EUID == 0)) || dpkg_root+=(--force-not-root)
"${dpkg_root[@]}" -i "$deb" 2>&1 | sed 's/^/   /'
[[ "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' korvel)" == "install ok installed" ]] ||
  fail "dpkg does not list korvel as installed in the scratch root"

echo "== contents"
expected=(
  usr/bin/korvel
  usr/bin/korvel-cli
  usr/share/man/man1/korvel-cli.1.gz
  usr/share/man/ru/man1/korvel-cli.1.gz
  usr/share/applications/korvel.desktop
  usr/share/icons/hicolor/scalable/apps/korvel.svg
  usr/share/icons/hicolor/16x16/apps/korvel.png
  usr/share/icons/hicolor/32x32/apps/korvel.png
  usr/share/man/man1/korvel.1.gz
  usr/share/man/ru/man1/korvel.1.gz
  usr/share/mime/packages/korvel.xml
  usr/share/doc/korvel/copyright
  usr/share/doc/korvel/changelog.gz
  "usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/korvel/libkorvel-solid.so"
)
for path in "${expected[@]}"; do
  [[ -f "$root/$path" ]] || fail "$path missing"
done
# Whatever the tree installs is in the package: the same install rules with a
# plain prefix give the list, so a new program or page is checked unnamed.
staged="$scratch/staged"
cmake --install "$build" --prefix "$staged" >/dev/null
while IFS= read -r path; do
  [[ -e "$root/usr/$path" ]] || fail "usr/$path is installed by the tree but not by the package"
done < <(cd "$staged" && find . -type f -printf '%P\n' | sort)
# Each program runs, is stripped, and has a compressed manual page.
for program in "$root"/usr/bin/*; do
  name="$(basename "$program")"
  [[ -x "$program" ]] || fail "usr/bin/$name is not executable"
  file "$program" | grep -q 'not stripped' && fail "usr/bin/$name is not stripped"
  [[ -f "$root/usr/share/man/man1/$name.1.gz" ]] || fail "usr/bin/$name has no manual page"
done
while IFS= read -r page; do
  if [[ "$page" != *.gz ]]; then
    fail "${page#"$root"/} is not compressed"
  elif ! gzip -t "$page"; then
    fail "${page#"$root"/} is not a sound gzip file"
  elif warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)" &&
    [[ -n "$warnings" ]]; then
    fail "${page#"$root"/}: man warns: $warnings"
  fi
done < <(find "$root/usr/share/man" -type f)
# The installed programs find the installed plug-in: a solid is written, and
# a report maps none of OpenCASCADE.
"$root/usr/bin/korvel-cli" "$(dirname "${BASH_SOURCE[0]}")/../files/tests/golden/cases/start_pair.korvel" \
  --step "$scratch/pinion.step" --gear 1 || fail "the installed korvel-cli writes no STEP"
head -c 13 "$scratch/pinion.step" 2>/dev/null | grep -q 'ISO-10303-21;' ||
  fail "the installed korvel-cli's STEP file does not begin as STEP"
file "$root"/usr/lib/*/korvel/libkorvel-solid.so | grep -q 'not stripped' &&
  fail "the solids' plug-in is not stripped"
# One version everywhere: the package, the program and its manual page.
[[ "$("$root/usr/bin/korvel-cli" --version)" == "korvel-cli $version" ]] ||
  fail "korvel-cli --version says '$("$root/usr/bin/korvel-cli" --version)', the package $version"
zcat "$root/usr/share/man/man1/korvel-cli.1.gz" | grep -q "\"Korvel $version\"" ||
  fail "the manual page of korvel-cli is not of version $version"
# The two manual pages point at each other.
zcat "$root/usr/share/man/man1/korvel.1.gz" | grep -A1 '^\.SH SEE ALSO' | grep -q 'korvel\\-cli' ||
  fail "korvel.1 has no SEE ALSO for korvel-cli"
desktop="$root/usr/share/applications/korvel.desktop"
grep -qx 'Exec=korvel %f' "$desktop" || fail "desktop entry does not pass the file name"
grep -qx 'MimeType=application/x-korvel;' "$desktop" || fail "desktop entry lacks the MIME type"
# desktop-file-validate's warnings come with a zero exit status; hints are
# advice only.
complaints="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate: $complaints"
grep -E ': (error|warning):' <<<"$complaints" && fail "desktop-file-validate warns"
# shared-mime-info's own tool builds a database from our type alone: a file
# named *.korvel must come out as application/x-korvel.
mime="$scratch/mime"
mkdir -p "$mime/packages"
cp "$root/usr/share/mime/packages/korvel.xml" "$mime/packages/"
# (It notes on stderr that the scratch folder is not on XDG_DATA_DIRS.)
update-mime-database "$mime" 2>/dev/null || fail "update-mime-database rejects korvel.xml"
grep -q ':application/x-korvel:\*\.korvel' "$mime/globs2" 2>/dev/null ||
  fail "the MIME database does not map *.korvel to application/x-korvel"
# A calculation file without its extension is known by its content.
"$root/usr/bin/korvel-cli" --help >/dev/null
sample="$scratch/calculation-without-extension"
cp "$(dirname "${BASH_SOURCE[0]}")/../files/tests/golden/cases/start_pair.korvel" "$sample"
type="$(XDG_DATA_DIRS="$scratch:/usr/share" gio info -a standard::content-type "$sample" |
  sed -n 's/^ *standard::content-type: //p')"
[[ "$type" == application/x-korvel ]] ||
  fail "a calculation file without extension is '$type', not application/x-korvel"

echo "== lintian"
# lintian refuses nothing as root but says so on every run; its exit status
# counts errors only, and the warnings are shown for the reader.
lintian --fail-on error --display-info --tag-display-limit 0 "$deb" 2>&1 |
  grep -v 'running with root privileges' | sed 's/^/   /' || true
lintian --fail-on error,warning "$deb" >/dev/null 2>&1 || fail "lintian reports errors or warnings"
lintian "$deb" 2>/dev/null | grep -q hardening-no-bindnow &&
  fail "a program is linked without BIND_NOW"

echo "== dpkg --purge"
"${dpkg_root[@]}" --purge korvel 2>&1 | sed 's/^/   /'
leftovers="$(cd "$root" && find . -mindepth 1 ! -path ./var ! -path ./var/lib ! -path './var/lib/dpkg*')"
[[ -z "$leftovers" ]] || fail "left after removal: $leftovers"
kept="$(find "$root/var/lib/dpkg/info" -mindepth 1 ! -name format -printf '%f ')"
[[ -z "$kept" ]] || fail "dpkg keeps files of korvel: $kept"

if ((failures)); then
  echo "$failures package check(s) failed" >&2
  exit 1
fi
rm -rf "$root" "$staged" "$mime"
echo "package $(basename "$deb") passes (kept in $scratch/out)"
