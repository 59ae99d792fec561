#!/usr/bin/env bash
# Where the profile lives, decided by where the program is, not by what may be written:
# - a portable copy (any folder that is not the bin folder of an install tree) reads and
#   saves Loto.dat beside itself, even where root could write anywhere, and leaves the
#   per-user folder alone; in a read-only folder its save fails with the system's reason;
# - an installed copy (bin beside share/applications/<id>.desktop, from `cmake --install`)
#   reads a shipped Loto.dat until its first save, which makes the per-user folder and
#   file; from then on the per-user file shadows the shipped one; its own folder is never
#   written, whoever runs it;
# - an installed copy whose per-user folder cannot be made (read-only HOME, a file in the
#   way, no HOME at all) says which folder and why, and writes nowhere else.
# The read-only cases run in a private mount namespace with a read-only bind mount, which
# holds for root too; where that is refused they are skipped.
set -euo pipefail
: "${PROFILE_ROUNDTRIP:?}" "${SORUVEKA_BINARY_DIR:?}"

fail() { echo "FAIL: $*" >&2; exit 1; }
expect_eq() { [ "$1" == "$2" ] || fail "$3: expected [$2], got [$1]"; }
roundtrip() { timeout 30 "$PROFILE_ROUNDTRIP" "$@"; }
# state FOLDER: its listing (hidden entries too) and its modification time.
state() { ls -A "$1" | tr '\n' ' '; stat -c ' mtime %Y' "$1"; }
# date_back FOLDER: so far back that any change to it shows in its modification time.
date_back() { touch -d @1000000000 "$1"; }

shipped='"1961","0101","","","","","",""'
saved='"1999","0930","12345678","242","19981231","0216","19990406","23"'
values=(1999 0930 12345678 242 19981231 0216 19990406 23)

# The read-only checks, run inside the private mount namespace.
if [ "${1:-}" == "--inside" ]; then
    APP=$2 BIN=$3 HOME_RO=$4
    for folder in "$APP" "$HOME_RO"; do
        mount --bind "$folder" "$folder"
        mount -o remount,bind,ro "$folder"
    done
    # A read-only portable folder: read beside the program, a save fails there and
    # goes nowhere else.
    expect_eq "$(roundtrip "$APP" load | head -1)" 1961 "load in a read-only portable folder"
    rc=0
    out=$(XDG_DATA_HOME=$HOME_RO/data roundtrip "$APP" save "${values[@]}" 2>"$APP.err") || rc=$?
    expect_eq "$rc" 1 "save in a read-only portable folder"
    expect_eq "$out" "$APP/Loto.dat" "path of the failed portable save"
    grep -qx 'Read-only file system' "$APP.err" || fail "reason of the failed portable save: $(cat "$APP.err")"
    grep -qx "errno 30" "$APP.err" || fail "errno of the failed portable save: $(cat "$APP.err")"
    # An installed copy with a read-only HOME: the first folder it had to make is named.
    rc=0
    out=$(env -u XDG_DATA_HOME HOME="$HOME_RO" "$PROFILE_ROUNDTRIP" "$BIN" save "${values[@]}" 2>"$BIN.err") || rc=$?
    expect_eq "$rc" 1 "save with a read-only HOME"
    expect_eq "$out" "$HOME_RO/.local/share/soruveka/Loto.dat" "path of the save with a read-only HOME"
    grep -qx "$HOME_RO/.local: Read-only file system" "$BIN.err" || fail "reason with a read-only HOME: $(cat "$BIN.err")"
    grep -qx "errno 30" "$BIN.err" || fail "errno with a read-only HOME: $(cat "$BIN.err")"
    echo "read-only cases passed"
    exit 0
fi

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# --- portable copy -------------------------------------------------------------
APP="$WORK/app"
mkdir -p "$APP"
printf '%s\r\n' "$shipped" > "$APP/Loto.dat"
export XDG_DATA_HOME="$WORK/data-portable"
date_back "$APP"
before=$(state "$APP")
expect_eq "$(roundtrip "$APP" load | head -1)" 1961 "portable load"
expect_eq "$(state "$APP")" "$before" "the portable folder after a load"
expect_eq "$(roundtrip "$APP" save "${values[@]}")" "$APP/Loto.dat" "portable save path"
printf '%s\r\n' "$saved" | cmp -s - "$APP/Loto.dat" || fail "portable Loto.dat content"
[ ! -e "$XDG_DATA_HOME" ] || fail "a portable copy created $XDG_DATA_HOME"
expect_eq "$(ls -A "$APP")" Loto.dat "files beside the portable copy"
printf '%s\r\n' "$shipped" > "$APP/Loto.dat"
echo "portable case passed"

# --- installed copy --------------------------------------------------------------
PREFIX="$WORK/prefix"
timeout 120 cmake --install "$SORUVEKA_BINARY_DIR" --prefix "$PREFIX" >/dev/null
BIN="$PREFIX/bin"
[ -x "$BIN/soruveka" ] || fail "no installed program in $BIN"
printf '%s\r\n' "$shipped" > "$BIN/Loto.dat"
export HOME="$WORK/home"
unset XDG_DATA_HOME
mkdir -p "$HOME"
per_user="$HOME/.local/share/soruveka"
date_back "$BIN"
before=$(state "$BIN")

expect_eq "$(roundtrip "$BIN" load | head -1)" 1961 "installed load of the shipped profile"
[ ! -e "$HOME/.local" ] || fail "a load created $HOME/.local"
expect_eq "$(roundtrip "$BIN" save "${values[@]}")" "$per_user/Loto.dat" "installed save path"
printf '%s\r\n' "$saved" | cmp -s - "$per_user/Loto.dat" || fail "per-user Loto.dat content"
expect_eq "$(stat -c %a "$per_user")" 700 "mode of the per-user folder"
printf '%s\r\n' "$shipped" | cmp -s - "$BIN/Loto.dat" || fail "the shipped Loto.dat changed"
expect_eq "$(state "$BIN")" "$before" "the installed program's folder after a save"
expect_eq "$(roundtrip "$BIN" load | tr '\n' ' ')" "${values[*]} " "load of the per-user profile"
echo "installed case passed ($(id -un))"

# --- per-user folder that cannot be made --------------------------------------------
# A regular file where a parent folder should be.
printf 'x' > "$WORK/plain"
rc=0
out=$(XDG_DATA_HOME="$WORK/plain/share" "$PROFILE_ROUNDTRIP" "$BIN" save "${values[@]}" 2>"$WORK/err") || rc=$?
expect_eq "$rc" 1 "save with a file in the way"
grep -qx "$WORK/plain: Not a directory" "$WORK/err" || fail "reason with a file in the way: $(cat "$WORK/err")"
grep -qx "errno 20" "$WORK/err" || fail "errno with a file in the way: $(cat "$WORK/err")"
# No HOME at all: no made-up path, and the shipped profile is still read.
rc=0
out=$(env -u HOME -u XDG_DATA_HOME "$PROFILE_ROUNDTRIP" "$BIN" save "${values[@]}" 2>"$WORK/err") || rc=$?
expect_eq "$rc" 1 "save without HOME"
expect_eq "$out" "" "path of the save without HOME"
grep -q '//' "$WORK/err" && fail "a made-up path without HOME: $(cat "$WORK/err")"
grep -qx "errno 2" "$WORK/err" || fail "errno without HOME: $(cat "$WORK/err")"
expect_eq "$(env -u HOME -u XDG_DATA_HOME timeout 30 "$PROFILE_ROUNDTRIP" "$BIN" load | head -1)" 1961 "load without HOME"
expect_eq "$(state "$BIN")" "$before" "the installed program's folder after the failed saves"
echo "failure cases passed"

# --- read-only folders ------------------------------------------------------------------
if [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null && unshare -m true 2>/dev/null; then
    HOME_RO="$WORK/home-ro"
    mkdir -p "$HOME_RO"
    unshare -m bash "$(readlink -f "$0")" --inside "$APP" "$BIN" "$HOME_RO"
    exit $?
fi
echo "SKIP: read-only cases need root and 'unshare -m'" >&2
exit 77
