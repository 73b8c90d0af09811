#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12.
# Safe to run again: it installs only what is missing, and with nothing
# missing it needs no root. Otherwise it runs as root, goes through sudo where
# sudo is there, or says in one line that it needs root.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

mapfile -t wanted < <(grep -v '^\s*#' "$here/packages.txt" | grep -v '^\s*$')
missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
# A comma locale for the tests that prove number texts ignore the C locale.
need_locale=0
locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$' || need_locale=1

if ((${#missing[@]} == 0 && need_locale == 0)); then
  exit 0
fi

as_root=()
if ((EUID != 0)); then
  if command -v sudo >/dev/null; then
    as_root=(sudo)
  else
    what="${missing[*]}"
    ((need_locale)) && what="${what:+$what and }the ru_RU.UTF-8 locale"
    echo "setup: installing $what needs root; run 'bash scripts/setup.sh' as root (su -)," \
         "or install sudo" >&2
    exit 1
  fi
fi

if ((${#missing[@]})); then
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${missing[@]}"
fi

if ((need_locale)); then
  "${as_root[@]}" sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen ||
    echo 'ru_RU.UTF-8 UTF-8' | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
  "${as_root[@]}" locale-gen
fi
