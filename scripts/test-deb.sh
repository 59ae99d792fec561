#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian (any error or warning fails),
# installs it on this machine with apt, and runs the
# installed program on a private Xvfb as an ordinary user (user 65534 when run
# as root, who could write /usr/bin): maxim, Return, main window, settings
# window, Save. The profile must land in the user's data folder
# (~/.local/share/soruveka/Loto.dat) and nothing beside /usr/bin/soruveka.
# The package is removed again at the end, also when a check fails.
#
# Every command has a bound, and the installed program is closed as a user closes it:
# 閉じる in the settings window, then 終了 in the main window, by their access keys; it
# must end with status 0.
#
#   bash scripts/test-deb.sh          needs root or sudo; Debian 12
set -euo pipefail
cd "$(dirname "$0")/.."
. tests/x11/x11_lib.sh

# The desktop entry's id, as cmake/AppId.cmake defines it.
app_id=$(sed -n 's/^set(SORUVEKA_APP_ID "\(.*\)")$/\1/p' cmake/AppId.cmake)
[ -n "$app_id" ] || fail "cmake/AppId.cmake defines no SORUVEKA_APP_ID"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

step "set up"
bounded 1800 bash scripts/setup.sh || fail "scripts/setup.sh"

step "build and package"
build=build/deb
bounded 600 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSORUVEKA_BUILD_TESTS=OFF -DSORUVEKA_BUILD_BENCH=OFF >/dev/null ||
    fail "cmake configure"
bounded 1800 cmake --build "$build" || fail "cmake --build"
rm -f "$build"/soruveka_*.deb
(cd "$build" && bounded 600 cpack -G DEB >/dev/null) || fail "cpack"
deb=$(readlink -f "$build"/soruveka_*.deb)
echo "package: $deb"
bounded 60 dpkg-deb -f "$deb" Package Version Depends || fail "dpkg-deb cannot read $deb"

step "check the package with lintian"
# Debian's own checks, the pedantic ones included: no error and no warning.
lintian_log=$(mktemp)
lintian_status=0
bounded 600 lintian --pedantic --display-info --fail-on error,warning "$deb" >"$lintian_log" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$lintian_log" || true
rm -f "$lintian_log"
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors or warnings (status $lintian_status)"
echo "lintian: no errors or warnings"

installed_already() { [[ "$(bounded 60 dpkg-query -W -f='${Status}' soruveka 2>/dev/null)" == *'install ok installed'* ]]; }
if installed_already; then
    fail "a soruveka package is installed already; remove it first (apt-get remove soruveka)"
fi

make_work
fail_log=$work/program.log fail_log_label=program
chmod 755 "$work"
installed=""
cleanup() {
    stop_started
    if [ -n "$installed" ]; then
        DEBIAN_FRONTEND=noninteractive bounded 600 $sudo apt-get purge -y -q soruveka >/dev/null || true
        if installed_already; then
            echo "FAIL: the package could not be removed" >&2
        else
            echo "package removed"
        fi
    fi
    rm -rf "$work"
}
trap cleanup EXIT

step "install the package"
DEBIAN_FRONTEND=noninteractive bounded 600 $sudo apt-get install -y -q --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log"; fail "apt-get install"; }
installed=yes
echo "package installed"

step "check what the package put in place"
exe=/usr/bin/soruveka
[ -x "$exe" ] || fail "no $exe"
for f in /usr/share/applications/$app_id.desktop /usr/share/metainfo/$app_id.metainfo.xml \
         /usr/share/icons/hicolor/{16x16,32x32,48x48,256x256}/apps/$app_id.png; do
    [ -f "$f" ] || fail "the package did not install $f"
done
bounded 60 desktop-file-validate /usr/share/applications/$app_id.desktop || fail "desktop-file-validate"
bounded 60 appstreamcli validate --no-net /usr/share/metainfo/$app_id.metainfo.xml >/dev/null || fail "appstreamcli validate"

# The user: never root, for whom /usr/bin would be writable.
home="$work/home"
runtime="$work/runtime"
mkdir "$home"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    chown 65534:65534 "$home" "$runtime"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
bounded 10 "${as_user[@]}" touch /usr/bin/.soruveka-test 2>/dev/null && { rm -f /usr/bin/.soruveka-test; fail "the test user can write /usr/bin"; }

step "check the manual page and the answers without a display"
man_out=$(LC_ALL=C.UTF-8 MANWIDTH=80 bounded 30 man soruveka 2>&1) || fail "man soruveka: $man_out"
tr -s ' \n' '  ' <<<"$man_out" | grep -q 'graphical display' || fail "the manual page does not say that a display is needed"
version=$(bounded 20 "${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$home" soruveka --version) || fail "soruveka --version"
[ "$version" = "soruveka $(bounded 60 dpkg-deb -f "$deb" Version)" ] || fail "soruveka --version says: $version"
nodisplay_status=0
bounded 20 "${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$runtime" LANG=C.UTF-8 soruveka \
    >"$work/nodisplay.log" 2>&1 || nodisplay_status=$?
[ "$nodisplay_status" -eq 1 ] || fail "without a display the program ended with status $nodisplay_status"
grep -q 'needs a graphical display' "$work/nodisplay.log" || fail "no message without a display: $(cat "$work/nodisplay.log")"
echo "without a display: status 1 and the message"

step "start a private X server"
start_xvfb "$timeout_s" fail

press() {  # <window> <keys...>
    local w=$1
    shift
    focus_window "$w"
    keys "$@"
}

step "start the installed program, found on PATH as a menu entry would start it"
cd "$work"
"${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$runtime" DISPLAY="$DISPLAY" \
    QT_QPA_PLATFORM=xcb LANG=C.UTF-8 soruveka >"$work/program.log" 2>&1 &
program_pid=$!
track "$program_pid"

pass_maxim "$program_pid"
echo "main window shown"

step "save a profile through the settings window"
# The Settings button has the focus when the main window opens: Space presses it.
press "$main" space
await_window "$settings_title" "$program_pid"
settings=$window
# The first field opens focused with its text selected; typing replaces it.
press "$settings" 1 9 9 9
choose_menu "$settings" f s

profile="$home/.local/share/soruveka/Loto.dat"
wait_file "$profile" || fail "Save wrote no $profile"
head -c 7 "$profile" | grep -qx '"1999",' || fail "the saved profile does not hold the typed value: $(cat -A "$profile")"
[ "$(stat -c %u "$profile")" -eq "$(bounded 10 "${as_user[@]}" id -u)" ] || fail "the profile does not belong to the user"
[ ! -e /usr/bin/Loto.dat ] || fail "a profile appeared in /usr/bin"
echo "profile saved in the per-user folder: $(cat "$profile" | tr -d '\r')"

step "close the settings window and exit, as a user does"
choose_menu "$settings" f x
await_gone "$settings_title"
choose_menu "$main" f x
wait_exit "$program_pid" "$timeout_s" || fail "the installed program still runs ${timeout_s}s after Exit"
[ "$exit_status" -eq 0 ] || fail "the installed program ended with status $exit_status"
echo "the installed program ended with status 0"
echo "PASS"
