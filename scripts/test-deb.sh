#!/usr/bin/env bash
# Builds the Debian package, installs it on this machine with apt, and runs the
# installed program on a private Xvfb as an ordinary user (user 65534 when run
# as root, who could write /usr/bin): maxim, Return, main window, settings
# window, Save. The profile must land in the user's data folder
# (~/.local/share/soruveka/Loto.dat) and nothing beside /usr/bin/soruveka.
# The package is removed again at the end, also when a check fails.
#
#   bash scripts/test-deb.sh          needs root or sudo; Debian 12
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
. tests/x11/x11_lib.sh

maxim_title='今回の格言'
main_title='ぽるかな　－SORUVEKA当選番号予想ソフト－'
settings_title='設定'
save_box_title='設定保存'
# The desktop entry's id, as the top-level CMakeLists.txt defines it.
app_id=$(sed -n 's/^set(SORUVEKA_APP_ID "\(.*\)")$/\1/p' CMakeLists.txt)
[ -n "$app_id" ] || { echo "FAIL: CMakeLists.txt defines no SORUVEKA_APP_ID" >&2; exit 1; }
timeout_s=20

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

bash scripts/setup.sh

# Build and package.
build=build/deb
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSORUVEKA_BUILD_TESTS=OFF -DSORUVEKA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build"
rm -f "$build"/soruveka_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(readlink -f "$build"/soruveka_*.deb)
echo "package: $deb"
dpkg-deb -f "$deb" Package Version Depends

if dpkg-query -W -f='${Status}' soruveka 2>/dev/null | grep -q 'install ok installed'; then
    fail "a soruveka package is installed already; remove it first (apt-get remove soruveka)"
fi

make_work
fail_log=$work/program.log fail_log_label=program
chmod 755 "$work"
installed=""
cleanup() {
    stop_started
    if [ -n "$installed" ]; then
        DEBIAN_FRONTEND=noninteractive $sudo apt-get purge -y -q soruveka >/dev/null
        if dpkg-query -W -f='${Status}' soruveka 2>/dev/null | grep -q 'install ok installed'; then
            echo "FAIL: the package could not be removed" >&2
        else
            echo "package removed"
        fi
    fi
    rm -rf "$work"
}
trap cleanup EXIT

DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log"; fail "apt-get install"; }
installed=yes
echo "package installed"

# What the package put in place.
exe=/usr/bin/soruveka
[ -x "$exe" ] || fail "no $exe"
for f in /usr/share/applications/$app_id.desktop /usr/share/metainfo/$app_id.metainfo.xml \
         /usr/share/icons/hicolor/{16x16,32x32,48x48,256x256}/apps/$app_id.png; do
    [ -f "$f" ] || fail "the package did not install $f"
done
desktop-file-validate /usr/share/applications/$app_id.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net /usr/share/metainfo/$app_id.metainfo.xml >/dev/null || fail "appstreamcli validate"

# The user: never root, for whom /usr/bin would be writable.
home="$work/home"
runtime="$work/runtime"
mkdir "$home"
if [ "$(id -u)" -eq 0 ]; then
    chown 65534:65534 "$home" "$runtime"
    as_user() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
else
    as_user() { "$@"; }
fi
as_user touch /usr/bin/.soruveka-test 2>/dev/null && { rm -f /usr/bin/.soruveka-test; fail "the test user can write /usr/bin"; }

# A private X server on a free display.
start_xvfb "$timeout_s" fail

press() {  # <window> <keys...>
    local w=$1
    shift
    focus_window "$w"
    xdotool key --delay 50 "$@"
}

# The installed program, found on PATH as a menu entry would start it.
cd "$work"
as_user env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$runtime" DISPLAY="$DISPLAY" \
    QT_QPA_PLATFORM=xcb LANG=C.UTF-8 soruveka >"$work/program.log" 2>&1 &
program_pid=$!
track "$program_pid"

await_window "$maxim_title" "$program_pid"
maxim=$window
press "$maxim" Return
await_window "$main_title" "$program_pid"
main=$window
echo "main window shown"

# The Settings button has the focus when the main window opens: Space presses it.
press "$main" space
await_window "$settings_title" "$program_pid"
settings=$window
# The first field opens focused with its text selected; typing replaces it.
press "$settings" 1 9 9 9
press "$settings" alt+f
sleep 0.3
xdotool key s

profile="$home/.local/share/soruveka/Loto.dat"
wait_file "$profile" || fail "Save wrote no $profile"
head -c 7 "$profile" | grep -qx '"1999",' || fail "the saved profile does not hold the typed value: $(cat -A "$profile")"
[ "$(stat -c %u "$profile")" -eq "$(as_user id -u)" ] || fail "the profile does not belong to the user"
[ ! -e /usr/bin/Loto.dat ] || fail "a profile appeared in /usr/bin"
echo "profile saved in the per-user folder: $(cat "$profile" | tr -d '\r')"

# A box may confirm the save; close it, the settings window and the program.
box=$(windows_named "$save_box_title" | head -n1)
[ -n "$box" ] && press "$box" Return
sleep 0.3
press "$settings" Escape
sleep 0.3
kill "$program_pid" 2>/dev/null || true
wait "$program_pid" 2>/dev/null || true
untrack "$program_pid"
echo "PASS"
