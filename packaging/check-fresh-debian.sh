#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package checked from scratch, in a fresh Debian 12 system that debootstrap makes in
# a folder of this machine (run by hand, as root; about 15 minutes, most of it downloads):
#
#   1. debootstrap a minimal Debian 12 into <folder>/base (once; later runs copy it afresh
#      into <folder>/root, so every run starts from the same untouched system);
#   2. copy the source tree in, install the build packages with `apt-get build-dep ./`, lintian
#      and git;
#   3. build the packages twice with dpkg-buildpackage and compare them
#      (check-reproducible.sh), and run lintian --pedantic -I -E on the first build;
#   4. install the package with `apt-get install --no-install-recommends`, start the program as
#      an ordinary user on an X display of this machine, take a screenshot
#      (<folder>/no-recommends.png), switch the captions to English and close it: the choice
#      must be in ~/.config/brimsol/brimsol.ini;
#   5. install the recommended packages, start it again (screenshot <folder>/recommends.png):
#      the choice is read back, and Help > Content hands the HTML help in /usr/share/brimsol
#      to the browser (a recording stand-in named by BROWSER, since no browser is installed);
#   6. remove and purge the package: nothing of it may be left under /usr.
#
#   check-fresh-debian.sh <folder> [mirror]
# The mirror defaults to http://deb.debian.org/debian. The folder is kept for a look; remove it
# with `rm -rf` when done (nothing is mounted there after the script ends).
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
source=$(readlink -f "$here/..")
folder=$1 mirror=${2:-http://deb.debian.org/debian}
# shellcheck source=scripts/x-session.sh source-path=SCRIPTDIR/..
source "$source/scripts/x-session.sh"

[[ $(id -u) -eq 0 ]] || fail "debootstrap, chroot and mount need root"
for tool in debootstrap Xvfb openbox xdotool import; do
    command -v "$tool" >/dev/null || fail "$tool is missing (apt-get install debootstrap xvfb openbox xdotool imagemagick)"
done
mkdir -p "$folder"
folder=$(readlink -f "$folder")
base=$folder/base root=$folder/root
mounts=()
app=""
cleanup() {
    [[ -n $app ]] && { kill "$app" 2>/dev/null || true; }
    stop_x_session
    # Processes left in the system (a failed step) would keep its mounts busy.
    local process i
    for process in /proc/[0-9]*; do
        [[ $(readlink "$process/root" 2>/dev/null) == "$root" ]] && kill "${process#/proc/}" 2>/dev/null
    done
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount -R "${mounts[i]}" 2>/dev/null || umount -R -l "${mounts[i]}" 2>/dev/null || true
    done
}
trap cleanup EXIT
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 HOME=/root \
    DEBIAN_FRONTEND=noninteractive "$@"; }
bind() {
    mkdir -p "$root$2"
    mount --rbind "$1" "$root$2"
    mount --make-rslave "$root$2"
    mounts+=("$root$2")
}

step "a fresh Debian 12 system"
if [[ ! -x $base/usr/bin/apt-get ]]; then
    rm -rf "$base"
    debootstrap --variant=minbase bookworm "$base" "$mirror" > "$folder/debootstrap.log" 2>&1 \
        || fail "debootstrap failed: $(tail -n 5 "$folder/debootstrap.log")"
fi
# A run that was killed may have left the machine's /dev mounted in there: never delete through it.
if grep -q " $root/" /proc/mounts; then
    fail "something is still mounted under $root: $(grep " $root/" /proc/mounts | cut -d' ' -f2)"
fi
rm -rf "$root"
cp -a "$base" "$root"
cat > "$root/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb ${mirror%/debian}/debian-security bookworm-security main
SOURCES
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mounts+=("$root/proc")
bind /dev /dev
bind /tmp/.X11-unix /tmp/.X11-unix
in_root apt-get update -q > "$folder/apt.log" 2>&1 || fail "apt-get update failed: $(tail -n 5 "$folder/apt.log")"

step "the source and the build packages (apt-get build-dep)"
bash "$here/copy-source.sh" "$source" "$root/build/brimsol"
in_root sh -c 'cd /build/brimsol && apt-get build-dep -y -q ./' >> "$folder/apt.log" 2>&1 \
    || fail "apt-get build-dep failed: $(tail -n 5 "$folder/apt.log")"
# git: the package is built from a clone, whose commit the release archive is made from.
in_root apt-get install -y -q --no-install-recommends lintian git >> "$folder/apt.log" 2>&1 \
    || fail "lintian and git not installed"

step "two builds with dpkg-buildpackage, compared"
if ! in_root bash /build/brimsol/packaging/check-reproducible.sh /build/brimsol /build/packages 2>&1 |
    tee "$folder/reproducible.log"; then
    fail "the builds differ or failed (see $folder/reproducible.log)"
fi
debs=("$root"/build/packages/first/brimsol_*_amd64.deb)
[[ -f ${debs[0]} && -n $(ls "$root"/build/packages/first/brimsol-dbgsym_*_amd64.deb) ]] \
    || fail "no brimsol and brimsol-dbgsym package"
deb=/build/packages/first/$(basename "${debs[0]}")

step "lintian --pedantic -I -E"
in_root sh -c 'lintian --pedantic -I -E /build/packages/first/*.changes' > "$folder/lintian.log" 2>&1 || true
grep -v 'running with root privileges' "$folder/lintian.log" || echo "(nothing reported)"
! grep -q -E '^[EW]:' "$folder/lintian.log" || fail "lintian reports errors or warnings"

step "install without the recommended packages"
in_root apt-get install -y -q --no-install-recommends "$deb" >> "$folder/apt.log" 2>&1 \
    || fail "the package did not install: $(tail -n 5 "$folder/apt.log")"
in_root dpkg -L brimsol > "$folder/files"
for recommended in $(dpkg-deb -f "$root$deb" Recommends | tr -d ','); do
    # shellcheck disable=SC2016 # a dpkg-query format
    in_root dpkg-query -W -f='${db:Status-Status}' "$recommended" 2>/dev/null | grep -qx installed \
        && fail "$recommended came with the package although it is only recommended"
done
in_root useradd --create-home --shell /bin/bash tester
# The desktop's browser, played by a script that notes what it was asked to open.
cat > "$root/usr/local/bin/record-browser" <<'SCRIPT'
#!/bin/sh
printf '%s\n' "$@" > "$HOME/opened"
SCRIPT
chmod 755 "$root/usr/local/bin/record-browser"

mkdir -p "$folder/x"
start_x_session "$folder/x" 1024x768 --window-manager
# Starts the installed program as the user tester, on this machine's display, and waits for its
# main window.
run_program() {
    chroot --userspec=tester:tester "$root" env -i HOME=/home/tester LANG=C.UTF-8 DISPLAY="$DISPLAY" \
        PATH=/usr/local/bin:/usr/bin:/bin BROWSER=record-browser /usr/bin/brimsol 2> "$folder/stderr" &
    app=$!
    wait_for_main_window "$app" "$folder/stderr" || fail "$main_window_failure"
    wait_until 50 window_is_active "$win" || xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
    sleep 0.5 # the first paint of every caption
}
finished() {
    timeout 20 tail --pid="$app" -f /dev/null || fail "the program did not end"
    wait "$app" || fail "the program ended with $?: $(cat "$folder/stderr")"
    app=""
}
settings=$root/home/tester/.config/brimsol/brimsol.ini

step "run as an ordinary user, without the recommended packages"
run_program
import -window root "$folder/no-recommends.png"
keys alt+s e
sleep 0.3
keys alt+F4
finished
grep -qx 'bChinese=0' "$settings" 2>/dev/null || fail "the choice is not in ~/.config/brimsol/brimsol.ini: $(cat "$settings" 2>&1)"
[[ $(in_root stat -c '%U %a' /home/tester/.config/brimsol) == "tester 700" ]] || fail "config folder not the user's alone"

step "with the recommended packages: the choice read back, the help opened"
# shellcheck disable=SC2046 # one word a package
in_root apt-get install -y -q --no-install-recommends $(dpkg-deb -f "$root$deb" Recommends | tr -d ',') \
    >> "$folder/apt.log" 2>&1 || fail "the recommended packages did not install"
run_program
import -window root "$folder/recommends.png"
rm -f "$root/home/tester/opened"
keys alt+h c
wait_until 100 test -s "$root/home/tester/opened" || fail "Help > Content opened nothing: $(cat "$folder/stderr")"
opened=$(cat "$root/home/tester/opened")
# xdg-open hands the browser the address or the file's path, depending on its version.
[[ $opened == @(file://|)/usr/share/brimsol/help/index.html ]] || fail "Help > Content opened '$opened'"
keys alt+F4
finished
grep -qx 'bChinese=0' "$settings" || fail "the second run did not keep the choice: $(cat "$settings")"

step "remove and purge"
in_root dpkg -r brimsol >> "$folder/apt.log" 2>&1 || fail "dpkg -r failed"
in_root dpkg -P brimsol >> "$folder/apt.log" 2>&1 || fail "dpkg -P failed"
while read -r path; do
    [[ -d $root$path && ! -L $root$path ]] && continue
    [[ -e $root$path || -L $root$path ]] && fail "left behind: $path"
done < "$folder/files"
left=$(find "$root/usr" -name '*brimsol*' | sed "s|^$root||")
[[ -z $left ]] || fail "left under /usr: $left"
echo "fresh Debian 12: built twice alike, lint-clean, installed, ran as a user, opened its help, removed"
echo "screenshots: $folder/no-recommends.png $folder/recommends.png"
