#!/usr/bin/env bash
# The profile of a copy whose folder the user cannot write: it is read from the
# per-user data folder, else from a Loto.dat shipped beside the program, and
# saved to the per-user folder. A writable (portable) folder keeps everything.
#
# As root every folder is writable, so the read-only case runs either inside a
# private mount namespace with the folder bind-mounted read-only, or as the
# unprivileged user 65534; where both are refused the test is skipped.
set -euo pipefail
: "${PROFILE_ROUNDTRIP:?}" "${TST_PROFILELOCATION:?}"

fail() { echo "FAIL: $*" >&2; exit 1; }
expect_eq() { [ "$1" == "$2" ] || fail "$3: expected [$2], got [$1]"; }

# The checks of the read-only case, run where $APP cannot be written.
readonly_checks() {
    touch "$APP/.probe" 2>/dev/null && { rm -f "$APP/.probe"; fail "$APP is writable here"; }
    export XDG_DATA_HOME="$DATA"
    local per_user="$DATA/soruveka"

    SORUVEKA_READONLY_FOLDER="$APP" "$TST_PROFILELOCATION" readOnlyFolderRedirectsToPerUserFolder \
        || fail "tst_profilelocation in a read-only folder"

    # No per-user file yet: the shipped one is read.
    expect_eq "$("$PROFILE_ROUNDTRIP" "$APP" load | head -1)" "1961" "load of the shipped profile"

    # Save writes the per-user copy, byte for byte, and leaves the shipped one.
    local written
    written=$("$PROFILE_ROUNDTRIP" "$APP" save 1999 0930 12345678 242 19981231 0216 19990406 23) \
        || fail "save in the per-user folder"
    expect_eq "$written" "$per_user/Loto.dat" "path written"
    printf '"1999","0930","12345678","242","19981231","0216","19990406","23"\r\n' | cmp -s - "$per_user/Loto.dat" \
        || fail "per-user Loto.dat content"
    printf '"1961","0101","","","","","",""\r\n' | cmp -s - "$APP/Loto.dat" || fail "shipped Loto.dat changed"

    # From now on the per-user copy wins.
    expect_eq "$("$PROFILE_ROUNDTRIP" "$APP" load | tr '\n' ' ')" \
        "1999 0930 12345678 242 19981231 0216 19990406 23 " "load of the per-user profile"
    echo "read-only case passed ($MODE)"
}

if [ "${1:-}" == "--inside" ]; then
    MODE=$2 APP=$3 DATA=$4
    if [ "$MODE" == "mount" ]; then
        mount --bind "$APP" "$APP"
        mount -o remount,bind,ro "$APP"
    fi
    readonly_checks
    exit 0
fi

WORK=$(mktemp -d)
chmod 755 "$WORK"
trap 'rm -rf "$WORK"' EXIT
APP="$WORK/app"
mkdir -p "$APP"
printf '"1961","0101","","","","","",""\r\n' > "$APP/Loto.dat"

# The portable case first: everything stays beside the program, and the
# per-user folder is not touched.
export XDG_DATA_HOME="$WORK/data-portable"
expect_eq "$("$PROFILE_ROUNDTRIP" "$APP" load | head -1)" "1961" "portable load"
expect_eq "$("$PROFILE_ROUNDTRIP" "$APP" save 2000 1 2 3 4 5 6 7)" "$APP/Loto.dat" "portable save path"
printf '"2000","1","2","3","4","5","6","7"\r\n' | cmp -s - "$APP/Loto.dat" || fail "portable Loto.dat content"
[ ! -e "$XDG_DATA_HOME" ] || fail "portable copy created $XDG_DATA_HOME"
ls -A "$APP" | grep -qv '^Loto.dat$' && fail "portable copy left other files: $(ls -A "$APP")"
printf '"1961","0101","","","","","",""\r\n' > "$APP/Loto.dat"
echo "portable case passed"

# The read-only case: a private read-only bind mount, else another user;
# an ordinary user just loses the write permission.
self=$(readlink -f "$0")
if [ "$(id -u)" -ne 0 ]; then
    chmod a-w "$APP"
    rc=0
    bash "$self" --inside user "$APP" "$WORK/data-user" || rc=$?
    chmod u+w "$APP"
    exit $rc
fi
if command -v unshare >/dev/null && unshare -m true 2>/dev/null; then
    DATA="$WORK/data-mount"
    unshare -m bash "$self" --inside mount "$APP" "$DATA"
    exit $?
fi
if command -v setpriv >/dev/null && [ "$(id -u)" -eq 0 ]; then
    DATA="$WORK/data-nobody"
    mkdir -p "$DATA" && chown 65534:65534 "$DATA"
    setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$DATA" \
        bash "$self" --inside user "$APP" "$DATA"
    exit $?
fi
echo "SKIP: neither 'unshare -m' nor 'setpriv' to another user is allowed here" >&2
exit 77
