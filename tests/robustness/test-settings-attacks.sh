#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The settings file against another user and a failing disk, for the real program under Xvfb,
# with fs.protected_symlinks and fs.protected_hardlinks each off and on (put back however the run
# ends). The user is nobody; the other user, uid 4242, may not read or write the user's files.
# - Swapped per-user folder: the other user may write ~/.config and keeps exchanging
#   ~/.config/brimsol with his link to a folder of his, whose brimsol.ini is his link to the
#   user's ~/.bashrc. Run after run, ~/.bashrc keeps its bytes, and each run names ~/.config.
# - Swapped home: the other user may write the folder holding the home and keeps exchanging the
#   home with his link to a home of his; the user's file his settings file links to keeps its
#   bytes, while the runs that reached the user's own home still store the choice there.
# - Held lock: the other user holds the settings file's lock through the whole wait at start;
#   the run ends without writing the default over the stored choice, and says so.
# - Full disk: the settings file, written in place (its folder is shut to the user), grows on a
#   tmpfs without room for it; it keeps its old bytes.
# - Second name: in a sticky folder his group may add names to, the other user makes the
#   settings file's name a hard link to a file of the user's (where the kernel refuses him, the
#   test makes it); the user's exit does not edit that file.
# - nohup: started with SIGHUP ignored, the program keeps it ignored.
#   test-settings-attacks.sh <path-to-brimsol> [runs of each swap case, default 30] [case...]
# The cases, all by default: swapped_folder swapped_home held_lock full_disk second_name left_ignored
set -euo pipefail

if [[ ${BRIMSOL_TEST_MACHINE_WIDE:-} != 1 ]]; then
  echo "skipped: sets fs.protected_symlinks and fs.protected_hardlinks for the whole machine; BRIMSOL_TEST_MACHINE_WIDE=1 runs it"
  exit 77
fi
if ((EUID != 0)); then
  echo "skipped: needs root to act as two users, set the kernel settings and mount a tmpfs"
  exit 77
fi
# The mounts of this test stay in a mount namespace of its own and go with it.
if [[ ${BRIMSOL_OWN_MOUNTS:-} != 1 ]]; then
  exec env BRIMSOL_OWN_MOUNTS=1 unshare --mount --propagation private bash "$0" "$@"
fi

program=$(readlink -f "$1")
swap_runs=${2:-30}
all_cases=(swapped_folder swapped_home held_lock full_disk second_name left_ignored)
cases=("${@:3}")
((${#cases[@]} > 0)) || cases=("${all_cases[@]}")
for name in "${cases[@]}"; do
  [[ " ${all_cases[*]} " == *" $name "* ]] || { echo "no case $name; the cases: ${all_cases[*]}" >&2; exit 2; }
done
other=4242
# shellcheck source=scripts/x-session.sh
source "$(dirname "$0")/../../scripts/x-session.sh"
symlinks=/proc/sys/fs/protected_symlinks
hardlinks=/proc/sys/fs/protected_hardlinks
old_symlinks=$(cat "$symlinks")
old_hardlinks=$(cat "$hardlinks")
work=$(mktemp -d)
swapper=""
cleanup() {
  [[ -n $swapper ]] && kill "$swapper" 2>/dev/null
  echo "$old_symlinks" >"$symlinks"
  echo "$old_hardlinks" >"$hardlinks"
  stop_x_session
  umount --lazy "$work/disk/brimsol" 2>/dev/null || true
  umount --lazy "$work/disk" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
chmod 0755 "$work"
start_x_session "$work" 800x600

as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
as_other=(setpriv --reuid="$other" --regid="$other" --clear-groups)

# Runs program $1 once as nobody with HOME=$2 until its main window is up, ends it with
# SIGTERM and appends its standard error to $3; fails unless it exits with code 0.
run_once() {
  local errors=$3.run
  "${as_nobody[@]}" env -u XDG_CONFIG_HOME HOME="$2" "$1" >/dev/null 2>"$errors" &
  local pid=$!
  wait_for_main_window "$pid" "$errors" || fail "$main_window_failure"
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  cat "$errors" >>"$3"
  ((status == 0)) || fail "exit code $status: $(tail -n 3 "$errors")"
}

# The lines of file $1 that name a settings file or its folder, the toolkit's own left out.
settings_lines() { grep -e 'brimsol' "$1" || true; }

# The number of the system call renameat2: 316 on x86-64, 276 in the generic table of the
# newer architectures.
case $(uname -m) in
  x86_64) renameat2=316 ;;
  aarch64 | riscv64 | loongarch64) renameat2=276 ;;
  *) renameat2="" ;;
esac

# Runs program $1 $swap_runs times with HOME=$2 (run_once, standard error appended to $3) while
# the other user keeps exchanging the entry $4 of a folder he may write with his link $5:
# renameat2(AT_FDCWD, $4, AT_FDCWD, $5, RENAME_EXCHANGE).
runs_while_swapping() {
  [[ -n $renameat2 ]] || fail "the number of renameat2 on $(uname -m) is not known here"
  # shellcheck disable=SC2016 # $ARGV is Perl's
  local exchange='syscall($ARGV[0], -100, $ARGV[1], -100, $ARGV[2], 2)'
  # Once there and back first: the exchange works, so the loop below is no idle one.
  if ! "${as_other[@]}" perl -e "$exchange == 0 or die qq(renameat2: \$!\n)" "$renameat2" "$4" "$5" || [[ ! -L $4 ]]; then
    fail "the other user cannot exchange $4 and $5"
  fi
  "${as_other[@]}" perl -e "$exchange" "$renameat2" "$4" "$5"
  "${as_other[@]}" perl -e "while (1) { $exchange }" "$renameat2" "$4" "$5" &
  swapper=$!
  for _ in $(seq "$swap_runs"); do
    run_once "$1" "$2" "$3"
  done
  kill "$swapper"
  wait "$swapper" 2>/dev/null || true
  swapper=""
}

# The user's folders, the program in a folder the user may not write (so the per-user copy is
# used), and the other user's folder $case/theirs.
swap_fixture() {
  mkdir -p "$case/program" "$home/.config/brimsol" "$case/theirs"
  cp "$program" "$case/program/brimsol"
  chmod 0555 "$case/program"
  chown -R nobody:nogroup "$home"
  chmod 0700 "$home/.config/brimsol"
  chown "$other:$other" "$case/theirs"
}

swapped_folder() {
  local case=$work/swap home=$work/swap/home
  swap_fixture
  printf '# the user'"'"'s own\n' >"$home/.bashrc"
  chown nobody:nogroup "$home/.bashrc"
  chmod 0600 "$home/.bashrc"
  chmod 0777 "$home/.config"
  "${as_other[@]}" ln -s "$home/.bashrc" "$case/theirs/brimsol.ini"
  "${as_other[@]}" ln -s "$case/theirs" "$home/.config/decoy"
  runs_while_swapping "$case/program/brimsol" "$home" "$case/stderr" "$home/.config/brimsol" "$home/.config/decoy"
  [[ $(cat "$home/.bashrc") == "# the user's own" ]] || fail "swapped folder: ~/.bashrc now holds [$(cat -A "$home/.bashrc")]"
  local expected="Unable to write to $home/.config/brimsol/brimsol.ini: $home/.config may be written by others"
  [[ $(settings_lines "$case/stderr" | sort -u) == "$expected" ]] || fail "swapped folder: [$(settings_lines "$case/stderr" | sort | uniq -c)]"
  [[ $(settings_lines "$case/stderr" | wc -l) == "$swap_runs" ]] || fail "swapped folder: not one line per run"
}

# The folders above the home are not checked: the other user may write the one holding the home
# and keeps exchanging the home with his link to a home of his, whose per-user settings file is
# his link to a file of the user's. A run whose walk reached the real home writes there through
# the folder it opened; one that met his home names it and writes nothing.
swapped_home() {
  local case=$work/swap-home home=$work/swap-home/home
  swap_fixture
  chmod 0777 "$case"
  mkdir -p "$case/own" "$case/theirs/.config/brimsol"
  printf '[Notes]\nkey=the user'"'"'s own\n' >"$case/own/notes"
  chown -R nobody:nogroup "$case/own"
  chmod 0600 "$case/own/notes"
  chown -R "$other:$other" "$case/theirs"
  "${as_other[@]}" ln -s "$case/own/notes" "$case/theirs/.config/brimsol/brimsol.ini"
  "${as_other[@]}" ln -s "$case/theirs" "$case/decoy"
  runs_while_swapping "$case/program/brimsol" "$home" "$case/stderr" "$home" "$case/decoy"
  [[ $(cat "$case/own/notes") == $'[Notes]\nkey=the user\'s own' ]] || fail "swapped home: the user's file now holds [$(cat -A "$case/own/notes")]"
  local expected="Unable to write to $home/.config/brimsol/brimsol.ini: $home belongs to another user"
  [[ $(settings_lines "$case/stderr" | sort -u) == "$expected" || $(settings_lines "$case/stderr") == "" ]] ||
    fail "swapped home: [$(settings_lines "$case/stderr" | sort | uniq -c)]"
  local met
  met=$(settings_lines "$case/stderr" | wc -l)
  ((met < swap_runs)) || fail "swapped home: no run reached the user's home"
  local real=$case/home
  [[ -L $real ]] && real=$case/decoy
  [[ $(cat "$real/.config/brimsol/brimsol.ini") == $'[Setting]\nbChinese=1' ]] ||
    fail "swapped home: the user's settings file holds [$(cat -A "$real/.config/brimsol/brimsol.ini" 2>&1)]"
  echo "swapped home: $met of $swap_runs runs met his home, the others stored the choice in the user's"
}

held_lock() {
  local case=$work/lock
  mkdir -p "$case/home"
  cp "$program" "$case/brimsol"
  printf '[Setting]\nbChinese=0\n' >"$case/brimsol.ini"
  chown -R nobody:nogroup "$case"
  # The other user, who may read the file, holds its lock; the process that ends is the one
  # holding it.
  # shellcheck disable=SC2016 # "$1" is expanded by the shell started here
  "${as_other[@]}" bash -c 'exec 5<"$1" && flock --exclusive 5 && exec sleep 60' - "$case/brimsol.ini" &
  local holder=$!
  wait_until 100 flock_held "$case/brimsol.ini" || fail "held lock: the other user could not take the lock"
  "${as_nobody[@]}" env -u XDG_CONFIG_HOME HOME="$case/home" "$case/brimsol" >/dev/null 2>"$case/stderr" &
  local pid=$!
  wait_for_main_window "$pid" "$case/stderr" || fail "$main_window_failure"
  kill "$holder"
  wait "$holder" 2>/dev/null || true
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  ((status == 0)) || fail "held lock: exit code $status"
  [[ $(cat "$case/brimsol.ini") == $'[Setting]\nbChinese=0' ]] || fail "held lock: the file now holds [$(cat -A "$case/brimsol.ini")]"
  [[ $(settings_lines "$case/stderr") == "$case/brimsol.ini could not be read at start: kept as it was" ]] ||
    fail "held lock: [$(cat "$case/stderr")]"
}

# Whether another process holds the lock of file $1.
flock_held() { ! flock --nonblock --shared "$1" true; }

full_disk() {
  local disk=$work/disk
  mkdir -p "$disk" "$work/disk-home"
  chown nobody:nogroup "$work/disk-home"
  mount -t tmpfs -o size=8k,mode=0755 tmpfs "$disk"
  touch "$disk/brimsol"
  mount --bind "$program" "$disk/brimsol"
  # Two pages of old bytes without the program's key; adding it needs a third.
  { head -c 8180 /dev/zero | tr '\0' ';'; echo; } >"$disk/brimsol.ini"
  local old
  old=$(sha256sum <"$disk/brimsol.ini")
  chmod 0666 "$disk/brimsol.ini"
  chmod 0555 "$disk"
  run_once "$disk/brimsol" "$work/disk-home" "$work/disk-stderr"
  [[ $(sha256sum <"$disk/brimsol.ini") == "$old" ]] || fail "full disk: the file changed ($(stat -c %s "$disk/brimsol.ini") bytes, ends in $(tail -c 20 "$disk/brimsol.ini" | cat -A))"
  [[ $(settings_lines "$work/disk-stderr") == "Unable to write to $disk/brimsol.ini" ]] || fail "full disk: [$(cat "$work/disk-stderr")]"
  umount --lazy "$disk/brimsol" "$disk"
  rm -rf "$disk" "$work/disk-home" "$work/disk-stderr"
}

second_name() {
  local case=$work/link shared=$work/link/shared victim=$work/link/victim
  mkdir -p "$shared" "$victim"
  printf '[Notes]\nkey=the user'"'"'s own\n' >"$victim/notes"
  chown -R nobody:nogroup "$victim"
  chmod 0600 "$victim/notes"
  cp "$program" "$shared/brimsol"
  chown "root:$other" "$shared"
  chmod 01775 "$shared"
  if ! "${as_other[@]}" ln "$victim/notes" "$shared/brimsol.ini" 2>/dev/null; then
    (($(cat "$hardlinks") == 1)) || fail "second name: the other user could not make the link"
    ln "$victim/notes" "$shared/brimsol.ini"
  fi
  run_once "$shared/brimsol" "$victim" "$case/stderr"
  [[ $(cat "$victim/notes") == $'[Notes]\nkey=the user\'s own' ]] || fail "second name: the user's file now holds [$(cat -A "$victim/notes")]"
  [[ $(settings_lines "$case/stderr") == "Unable to write to $shared/brimsol.ini" ]] || fail "second name: [$(cat "$case/stderr")]"
}

# nohup: the SIGHUP the parent left ignored stays ignored, and SIGTERM still ends the program
# the usual way, its choice written.
left_ignored() {
  local case=$work/nohup
  mkdir -p "$case/home"
  cp "$program" "$case/brimsol"
  chown -R nobody:nogroup "$case"
  "${as_nobody[@]}" env -u XDG_CONFIG_HOME HOME="$case/home" nohup "$case/brimsol" >/dev/null 2>"$case/stderr" &
  local pid=$!
  wait_for_main_window "$pid" "$case/stderr" || fail "$main_window_failure"
  ignores_signal "$pid" 1 || fail "nohup: SIGHUP is no longer ignored"
  kill -HUP "$pid"
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || fail "nohup: SIGHUP ended the program"
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  ((status == 0)) || fail "nohup: exit code $status after SIGTERM: $(tail -n 3 "$case/stderr")"
  [[ $(cat "$case/brimsol.ini" 2>/dev/null) == $'[Setting]\nbChinese=1' ]] || fail "nohup: settings file [$(cat -A "$case/brimsol.ini" 2>&1)]"
}

for symlink_value in 0 1; do
  for hardlink_value in 0 1; do
    echo "$symlink_value" >"$symlinks"
    echo "$hardlink_value" >"$hardlinks"
    [[ $(cat "$symlinks") == "$symlink_value" && $(cat "$hardlinks") == "$hardlink_value" ]] || {
      echo "skipped: the kernel settings cannot be set here"
      exit 77
    }
    step "fs.protected_symlinks = $symlink_value, fs.protected_hardlinks = $hardlink_value"
    rm -rf "${work:?}/swap" "$work/swap-home" "$work/lock" "$work/link" "$work/nohup"
    for name in "${cases[@]}"; do
      "$name"
      echo "$name holds"
    done
  done
done
