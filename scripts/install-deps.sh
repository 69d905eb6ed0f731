#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the Debian packages the project needs, in groups:
#   install-deps.sh        building, running and testing (benchmarks, fuzzing, packaging too)
#   install-deps.sh run    building and running only
# Idempotent and non-interactive: packages already present are left alone, so a second run is quick.
set -euo pipefail

build=(
  # compiler and build (the same list as debian/control's Build-Depends; packaging_build_depends
  # compares them)
  g++ cmake ninja-build pkg-config
  # toolkit and libraries (qt6-base-dev brings the toolkit's code generators and the OpenGL
  # headers); GMP's C++ fractions for the command-line solver
  qt6-base-dev libqrencode-dev libxcb1-dev libgmp-dev
  # the help file compiler (debian/control asks for it only on the architectures Free Pascal is
  # built for)
  fp-utils
)
run=(
  # the toolkit's own texts (context menus, dialog buttons) in the user's language
  qt6-translations-l10n
  # window font: a legible serif face for Latin letters, a Song/Ming face for the Chinese
  # characters, a sans CJK face as fallback
  fonts-dejavu-core fonts-arphic-uming fonts-wqy-microhei
  # the desktop's opener for the help and the web page
  xdg-utils
)
test=(
  # toolkit platforms beyond the desktop's own; Wayland for the no-display line of that platform
  qt6-qpa-plugins qt6-wayland
  # unit tests, benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # end-to-end tests of the real binary and screenshots; the start-up benchmark sees the first
  # paint through DAMAGE; strace counts its settings writes
  xvfb xauth openbox xdotool xclip imagemagick x11-utils zbar-tools libx11-dev libxdamage-dev strace
  # the layout check of the C++ sources, their static analysis, the check of the shell scripts
  clang-format clang-tidy shellcheck
  # fuzzing
  clang libclang-rt-14-dev
  # desktop integration checks
  desktop-file-utils appstream file
  # the Debian package: its build (debian/; dpkg-buildpackage asks for build-essential), its
  # checker, its tests of the installed package
  dpkg-dev debhelper build-essential lintian autopkgtest
  # the licence of every file (REUSE)
  reuse
  # privilege drop for permission tests run as root
  util-linux
)

case ${1:-all} in
  run) packages=("${build[@]}" "${run[@]}") ;;
  all) packages=("${build[@]}" "${run[@]}" "${test[@]}") ;;
  *) echo "usage: $0 [run]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo_cmd=()
  if ((EUID != 0)); then
    if ! command -v sudo >/dev/null; then
      echo "Missing Debian packages; as root, run:" >&2
      echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
      exit 1
    fi
    sudo_cmd=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
