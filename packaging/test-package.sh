#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian packages from the sources as Debian builds them (build-package.sh:
# dpkg-buildpackage), checks them (files, fields, hardening, the debug symbols, lintian),
# installs the program with dpkg, runs it as an ordinary user and as root under a private X
# display (help found in /usr/share/brimsol, window class, settings kept in each one's config
# folder, nothing written beside the program) and removes the package again, checking that
# nothing of it is left.
#
# It changes the machine (the package database, /usr), so it runs only when asked for with
# BRIMSOL_TEST_MACHINE_WIDE=1, and as root; otherwise it is skipped (exit 77) with the reason.
# Whatever happens, it leaves the machine as it found it: the package removed and purged, and
# anything a failed run left in the package's folders gone. A brimsol package that is already
# installed is left alone and the test skipped, rather than replaced.
#   test-package.sh <source folder> <work folder> <application id>
set -euo pipefail
source=$(readlink -f "$1") build=$2 id=$3
skip() { echo "SKIPPED: $*"; exit 77; }
# shellcheck source=scripts/x-session.sh source-path=SCRIPTDIR/..
source "$source/scripts/x-session.sh"

[[ ${BRIMSOL_TEST_MACHINE_WIDE:-} == 1 ]] \
    || skip "installs a package machine-wide; set BRIMSOL_TEST_MACHINE_WIDE=1 to run it (.ci/run does)"
[[ $(id -u) -eq 0 ]] || skip "installing a package needs root"
# One run at a time on the machine, whichever build folder it comes from: the package database
# and /usr are shared.
exec 9> /run/lock/brimsol-package-test.lock
flock -w 900 9 || fail "another package test held the lock for 15 minutes"
installed() { [[ $(dpkg-query -W -f='${db:Status-Status}' brimsol 2>/dev/null) == installed ]]; }
installed && skip "a brimsol package is installed already"

# dpkg with its output in $work/dpkg. dpkg refuses at once while another dpkg or apt holds its
# lock; such a refusal is tried again for up to two minutes rather than taken as a failure.
dpkg_waiting() {
    for _ in $(seq 120); do
        dpkg "$@" > "$work/dpkg" 2>&1 && return 0
        grep -q 'lock' "$work/dpkg" || return 1
        sleep 1
    done
    return 1
}

work=$(mktemp -d)
chmod 755 "$work"
we_installed=0
app=""
cleanup() {
    [[ -n $app ]] && { kill "$app" 2>/dev/null || true; }
    stop_x_session
    if ((we_installed)); then
        installed && { dpkg_waiting -r brimsol || true; }
        dpkg -L brimsol >/dev/null 2>&1 && { dpkg_waiting -P brimsol || true; }
        # A failed run may have left a settings file beside the program or files in its data
        # folder; a passing run has checked that it left none.
        rm -f /usr/bin/brimsol.ini
        rm -rf /usr/share/brimsol
    fi
    rm -rf "$work"
}
trap cleanup EXIT

step "build the packages"
bash "$source/packaging/build-package.sh" "$source" "$build" >/dev/null
debs=("$build"/brimsol_*_amd64.deb) dbgsyms=("$build"/brimsol-dbgsym_*_amd64.deb)
deb=${debs[0]} dbgsym=${dbgsyms[0]}
[[ -f $deb && -f $dbgsym ]] || fail "no brimsol and brimsol-dbgsym package in $build: $(ls "$build")"
[[ $(dpkg-deb -f "$deb" Package Section) == $'Package: brimsol\nSection: math' ]] || fail "name or section"
# Everything lies under the prefix: nothing in the builder's home or anywhere else.
outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v -e '^\./$' -e '^\./usr/' || true)
[[ -z $outside ]] || fail "package files outside /usr: $outside"
# What the program cannot start or draw its captions without is a dependency; the fallback
# face, the desktop's opener and the toolkit's translations are recommended; a viewer for
# compiled help and a browser suggested.
lists() { [[ ,$(dpkg-deb -f "$deb" "$1"), == *[\ ,]"$2"[\ ,\(]* ]]; }
for needed in fonts-dejavu-core fonts-arphic-uming libqrencode4 libxcb1 libqt6widgets6 libqt6gui6 libc6; do
    lists Depends "$needed" || fail "Depends lacks $needed: $(dpkg-deb -f "$deb" Depends)"
done
for recommended in fonts-wqy-microhei xdg-utils qt6-translations-l10n; do
    lists Recommends "$recommended" || fail "Recommends lacks $recommended: $(dpkg-deb -f "$deb" Recommends)"
    ! lists Depends "$recommended" || fail "$recommended is a dependency, not a recommendation"
done
for suggested in www-browser xchm; do
    lists Suggests "$suggested" || fail "Suggests lacks $suggested: $(dpkg-deb -f "$deb" Suggests)"
done

step "the program: no RUNPATH, hardened, its debug symbols in brimsol-dbgsym"
dpkg-deb -x "$deb" "$work/deb"
dpkg-deb -x "$dbgsym" "$work/dbgsym"
program=$work/deb/usr/bin/brimsol
dynamic=$(readelf -d -W "$program")
! grep -q -E 'RPATH|RUNPATH' <<< "$dynamic" || fail "the program has a search path: $(grep -E 'RPATH|RUNPATH' <<< "$dynamic")"
# The QR code encoder and the X11 client library are linked as ordinary libraries, so the
# package's dependencies name them through dpkg-shlibdeps.
for library in libqrencode libxcb; do
    grep -q -E "NEEDED.*\[$library\.so" <<< "$dynamic" || fail "not linked with $library: $(grep NEEDED <<< "$dynamic")"
done
# Position independent, read-only relocations bound at start, stack protector and fortified
# calls: the marks the compiler and linker leave of dpkg-buildflags' hardening.
[[ $(readelf -h "$program" | awk '/Type:/ {print $2}') == DYN ]] || fail "not a position independent executable"
readelf -l -W "$program" | grep -q GNU_RELRO || fail "no read-only relocations (relro)"
grep -q -E 'FLAGS.*BIND_NOW|FLAGS_1.*NOW' <<< "$dynamic" || fail "no immediate binding (bindnow)"
symbols=$(readelf --dyn-syms -W "$program")
grep -q __stack_chk_fail <<< "$symbols" || fail "no stack protector"
grep -q -E '__[a-z]+_chk@' <<< "$symbols" || fail "no fortified calls"
build_id=$(readelf -n "$program" | awk '/Build ID:/ {print $3}')
[[ -f $work/dbgsym/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug ]] \
    || fail "brimsol-dbgsym has no symbols for build ID $build_id: $(cd "$work/dbgsym" && find . -name '*.debug')"

step "lintian"
lintian --pedantic -I -E "$build"/brimsol_*_amd64.changes > "$work/lintian" 2>&1 || true
grep -v 'running with root privileges' "$work/lintian" || true
! grep -q -E '^[EW]:' "$work/lintian" || fail "lintian reports errors or warnings"

step "install with dpkg"
dpkg -L brimsol >/dev/null 2>&1 && fail "brimsol is known to dpkg before the install"
we_installed=1
dpkg_waiting -i "$deb" || fail "dpkg -i failed: $(cat "$work/dpkg")"
dpkg -L brimsol > "$work/files"
[[ -x /usr/bin/brimsol && ! -L /usr/bin/brimsol ]] || fail "/usr/bin/brimsol is not the program"
[[ -s /usr/share/brimsol/brimsol.chm && -s /usr/share/brimsol/help/index.html ]] || fail "help not installed"
# The command-line solver beside it, with its manual page and bash completion.
[[ $(/usr/bin/brimsol-solve T V0=10 Vmax=20 Vout=2 Vin=4) == "T = 5" ]] || fail "/usr/bin/brimsol-solve does not solve"
[[ -s /usr/share/man/man1/brimsol-solve.1.gz && -s /usr/share/bash-completion/completions/brimsol-solve ]] \
    || fail "brimsol-solve's manual page or completion not installed"
desktop-file-validate "/usr/share/applications/$id.desktop" || fail "installed desktop entry not valid"
appstreamcli validate --no-net --pedantic "/usr/share/metainfo/$id.metainfo.xml" >/dev/null \
    || fail "installed metadata not valid"
for size in 16 24 32 48 64 128 256; do
    [[ -s /usr/share/icons/hicolor/${size}x$size/apps/$id.png ]] || fail "no $size px icon"
done

step "run it as an ordinary user"
# The desktop's opener and its MIME query are played by two scripts on the user's PATH: the
# query names a viewer for compiled help only while the file "viewer" exists in the user's home.
home=$work/home
mkdir -p "$home" "$work/bin"
cat > "$work/bin/xdg-open" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$@" > "$home/opened"
SCRIPT
cat > "$work/bin/xdg-mime" <<SCRIPT
#!/bin/sh
[ "\$1 \$2" = "query default" ] && [ -e "$home/viewer" ] && echo viewer.desktop
exit 0
SCRIPT
chmod 755 "$work/bin"/*
chown -R nobody:nogroup "$home"
start_x_session "$work" 1024x768 --window-manager

# Starts /usr/bin/brimsol as nobody (or, with "root", as root with a home of its own in $work;
# with "root no-home", as root without HOME) and waits for its main window.
run_as_user() {
    local as=(setpriv --reuid=nobody --regid=nogroup --clear-groups) user_home=(HOME="$home")
    [[ ${1:-} == root ]] && as=() user_home=(HOME="$work/root-home")
    [[ ${2:-} == no-home ]] && user_home=()
    "${as[@]}" env -i "${user_home[@]}" PATH="$work/bin:/usr/bin:/bin" DISPLAY="$DISPLAY" LANG=C.UTF-8 \
        /usr/bin/brimsol 2> "$work/stderr" &
    app=$!
    wait_for_main_window "$app" "$work/stderr" || fail "$main_window_failure"
    xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
    wait_until 100 window_is_active "$win" || fail "the main window did not become active"
}
# The session script's keys, then a pause for a menu to close: what follows is the window
# manager's alt+F4, which goes astray while a drop-down still holds the keyboard.
menu_keys() {
    keys "$@"
    sleep 0.2
}
opened_after() {
    rm -f "$home/opened"
    menu_keys "$@"
    wait_until 100 test -s "$home/opened" || true
    cat "$home/opened" 2>/dev/null
}
finished() {
    local code=0
    timeout 20 tail --pid="$app" -f /dev/null || fail "program did not end"
    wait "$app" || code=$?
    app=""
    ((code == 0)) || fail "exit code $code: $(cat "$work/stderr")"
}

run_as_user
# The window names the installed entry: its class is the entry's StartupWMClass.
wm_class=$(sed -n 's/^StartupWMClass=//p' "/usr/share/applications/$id.desktop")
xprop -id "$win" WM_CLASS | grep -q "\"$wm_class\"" || fail "WM_CLASS $(xprop -id "$win" WM_CLASS) lacks $wm_class"
# Help > Content: the help in the program's data folder is found; without a viewer for it the
# HTML pages open, with one the compiled help does.
opened=$(opened_after alt+h c)
[[ $opened == file:///usr/share/brimsol/help/index.html ]] || fail "without a viewer Help opened '$opened'"
touch "$home/viewer"
opened=$(opened_after alt+h c)
[[ $opened == file:///usr/share/brimsol/brimsol.chm ]] || fail "with a viewer Help opened '$opened'"
# The language chosen is kept in the user's config folder, since /usr/bin is shut to the user,
# and a second run keeps its own choice there.
menu_keys alt+s e
menu_keys alt+F4
finished
settings=$home/.config/brimsol/brimsol.ini
grep -qx 'bChinese=0' "$settings" 2>/dev/null || fail "setting not kept in $settings: $(cat "$settings" 2>&1)"
[[ $(stat -c '%U %a' "$home/.config/brimsol") == "nobody 700" ]] || fail "config folder: $(stat -c '%U %a' "$home/.config/brimsol")"
[[ ! -e /usr/bin/brimsol.ini ]] || fail "settings written beside the installed program"
run_as_user
menu_keys alt+s e
menu_keys alt+s c
menu_keys alt+F4
finished
grep -qx 'bChinese=1' "$settings" || fail "second run did not keep its choice: $(cat "$settings")"
# Root may write the program's folder, but the package manager owns it: root's choice goes to
# root's own config folder too, and nothing is left beside the program to outlive the package.
run_as_user root
menu_keys alt+s e
menu_keys alt+F4
finished
grep -qx 'bChinese=0' "$work/root-home/.config/brimsol/brimsol.ini" 2>/dev/null \
    || fail "root's setting not kept in its config folder"
[[ ! -e /usr/bin/brimsol.ini ]] || fail "root wrote the settings beside the installed program"
# Without HOME (a service's environment) there is no config folder: the choice is not kept, and
# still nothing is written beside the program.
run_as_user root no-home
menu_keys alt+s e
menu_keys alt+F4
finished
[[ ! -e /usr/bin/brimsol.ini ]] || fail "root without HOME wrote the settings beside the program"
grep -qx 'Unable to write to /usr/bin/brimsol.ini' "$work/stderr" \
    || fail "no line for the choice not kept: $(cat "$work/stderr")"

step "remove with dpkg"
dpkg_waiting -r brimsol || fail "dpkg -r failed: $(cat "$work/dpkg")"
[[ $(dpkg-query -W -f='${db:Status-Status}' brimsol 2>/dev/null || echo not-installed) == not-installed ]] \
    || fail "dpkg still knows brimsol: $(dpkg-query -W -f='${db:Status-Abbrev}' brimsol)"
while read -r path; do
    # Folders that other packages share (/usr/share/icons/hicolor/...) stay; files do not.
    [[ -d $path && ! -L $path ]] && continue
    [[ -e $path || -L $path ]] && fail "left behind: $path"
done < "$work/files"
for folder in /usr/share/brimsol /usr/share/doc/brimsol; do
    [[ ! -e $folder ]] || fail "left behind: $folder ($(ls -A "$folder"))"
done
echo "package built, installed, run and removed: $(basename "$deb")"
