#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs a build (portable layout) into a temporary prefix whose name holds blanks, quotes and
# shell characters, with a temporary XDG data folder, and checks what the user relies on:
# the portable folder holds the program, its help file, the help pages and its icon; the desktop
# entry, icons and metadata are in the data folder under the application id and valid; the entry
# starts exactly the installed program; and the installed program writes its settings file
# beside itself when it ends.
#   test-install.sh <source folder> <build folder> <desktop-file-validate> <appstreamcli> <application id>
set -euo pipefail
source=$1 build=$2 validate=$3 appstreamcli=$4 id=$5

work=$(mktemp -d)
manifest=$build/install_manifest.txt
cleanup() {
  [[ -f $work/manifest ]] && mv "$work/manifest" "$manifest"
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=scripts/x-session.sh source-path=SCRIPTDIR/..
source "$source/scripts/x-session.sh"

prefix="$work/my apps/it's \"brim\" \$HOME \`false\` 100%"
data=$work/data
program=$prefix/brimsol

# An install writes the build's install manifest; keep the user's own.
[[ -f $manifest ]] && cp "$manifest" "$work/manifest"
XDG_DATA_HOME=$data cmake --install "$build" --prefix "$prefix" >/dev/null

# The portable folder.
[[ -x $program ]] || fail "no executable at $program"
for file in brimsol.svg brimsol.png; do
  [[ -s $prefix/$file ]] || fail "no icon $file beside the executable"
done
if [[ -f $build/ui/brimsol.chm ]]; then
  cmp -s "$build/ui/brimsol.chm" "$prefix/brimsol.chm" || fail "help file missing beside the executable"
fi
diff -r "$source/packaging/help/index.html" "$prefix/help/index.html" >/dev/null || fail "help pages missing"
[[ -s $prefix/help/en/menus.html && -s $prefix/help/zh/menus.html ]] || fail "help pages incomplete"

# The user's data folder.
entry=$data/applications/$id.desktop
metainfo=$data/metainfo/$id.metainfo.xml
for file in "$entry" "$metainfo" "$data/icons/hicolor/scalable/apps/$id.svg"; do
  [[ -s $file ]] || fail "not installed: $file"
done
for size in 16 24 32 48 64 128 256; do
  icon=$data/icons/hicolor/${size}x$size/apps/$id.png
  [[ $(file -b "$icon" 2>&1) == "PNG image data, $size x $size,"* ]] || fail "no $size px icon: $icon"
done
grep -qx "Icon=$id" "$entry" || fail "entry does not name the icon $id"
"$validate" "$entry" || fail "desktop entry not valid"
"$appstreamcli" validate --no-net --pedantic "$metainfo" >/dev/null || fail "metadata not valid"

# Exec, read as the desktop reads it (string escapes, field codes, then the quoting rules, which
# are those of a double-quoted shell word), gives one argument: the program. TryExec names it too.
check_entry() {
  local entry=$1 program=$2 exec_line try_exec
  exec_line=$(sed -n 's/^Exec=//p' "$entry")
  exec_line=${exec_line//\\\\/\\}
  exec_line=${exec_line//%%/%}
  eval "set -- $exec_line"
  [[ $# -eq 1 && $1 == "$program" ]] || fail "Exec gives [$*], not [$program]"
  try_exec=$(sed -n 's/^TryExec=//p' "$entry")
  [[ ${try_exec//\\\\/\\} == "$program" ]] || fail "TryExec gives [$try_exec], not [$program]"
}
check_entry "$entry" "$program"
# A backslash, which cmake --install cannot take in a prefix, written by the same code.
odd="/opt/back\\slash \\\"x\\\"/brimsol"
cmake -DTEMPLATE="$build/packaging/template/$id.desktop" -DOUTPUT="$work/odd.desktop" -DEXECUTABLE="$odd" \
      -P "$source/packaging/DesktopEntry.cmake"
"$validate" "$work/odd.desktop" || fail "desktop entry for $odd not valid"
check_entry "$work/odd.desktop" "$odd"

# The installed program runs from its folder and keeps its settings there. SIGTERM ends it as
# closing the window does; it is sent once the program has its handler (SigCgt bit 15).
QT_QPA_PLATFORM=offscreen "$program" >"$work/out" 2>&1 &
pid=$!
wait_for_signal_handler "$pid" 15 || fail "the program does not handle SIGTERM: $(cat "$work/out")"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
((status == 0)) || fail "program ended with status $status: $(cat "$work/out")"
grep -qx 'bChinese=1' "$prefix/brimsol.ini" || fail "settings file not written beside the program"
echo "installed and checked: $prefix"
