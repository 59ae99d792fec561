#!/usr/bin/env bash
# Start-up on a real X server: the executable, copied alone into an empty
# folder, shows one maxim and no main window; a second copy started meanwhile
# ends at once with status 0 and shows nothing; closing the maxim brings up the
# main window; closing that ends the program with status 0. No file appears
# beside the executable.
set -uo pipefail

maxim_title='今回の格言'
main_title='ぽるかな　－SORUVEKA当選番号予想ソフト－'
timeout_s=20

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; [ -f "$work/first.log" ] && sed 's/^/  first copy: /' "$work/first.log"; exit 1; }

command -v Xvfb >/dev/null || skip "Xvfb is not installed"
command -v xdotool >/dev/null || skip "xdotool is not installed"
[ -n "${SORUVEKA_EXE:-}" ] && [ -x "$SORUVEKA_EXE" ] || { echo "SORUVEKA_EXE is not an executable"; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
first_pid=""
cleanup() {
    [ -n "$first_pid" ] && kill "$first_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Without a window manager nobody sends WM_DELETE_WINDOW; this helper does.
here=$(cd "$(dirname "$0")" && pwd)
cc -O -o "$work/wm_delete" "$here/wm_delete.c" -lX11 2>"$work/cc.log" ||
    skip "cannot build the close helper (C compiler or libx11-dev missing): $(cat "$work/cc.log")"

mkdir "$work/app" "$work/runtime"
chmod 0700 "$work/runtime"
cp "$SORUVEKA_EXE" "$work/app/soruveka"

# The server picks a free display itself and reports it when it accepts clients.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for ((i = 0; i < timeout_s * 10; i++)); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log"; skip "Xvfb did not start"; }
    sleep 0.1
done
[ -s "$work/display" ] || skip "Xvfb did not report a display"
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/runtime"
unset QT_QPA_PLATFORMTHEME SESSION_MANAGER
# A sanitizer build of the program reports leaks of system libraries at exit
# unless told which to pass over.
if [ -n "${SORUVEKA_SOURCE_DIR:-}" ] && [ -f "$SORUVEKA_SOURCE_DIR/tests/lsan.supp" ]; then
    export LSAN_OPTIONS="suppressions=$SORUVEKA_SOURCE_DIR/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi

# Ids of the mapped windows whose title is exactly $1, one per line.
windows_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null; }
count_named() { windows_named "$1" | grep -c . ; }
wait_for_window() {
    for ((i = 0; i < timeout_s * 10; i++)); do
        [ "$(count_named "$1")" -ge 1 ] && return 0
        kill -0 "$first_pid" 2>/dev/null || fail "the program ended while waiting for \"$1\""
        sleep 0.1
    done
    fail "no window \"$1\" within ${timeout_s}s"
}

cd "$work"
"$work/app/soruveka" >"$work/first.log" 2>&1 &
first_pid=$!

wait_for_window "$maxim_title"
sleep 0.5  # a second box or an early main window would show up meanwhile
[ "$(count_named "$maxim_title")" -eq 1 ] || fail "expected exactly one maxim box"
[ "$(xdotool search --name "^$main_title\$" 2>/dev/null | grep -c .)" -eq 0 ] ||
    fail "the main window exists while the maxim is open"
maxim=$(windows_named "$maxim_title")

# A second copy: ends at once with status 0, shows nothing.
start=$(date +%s%N)
timeout 10 "$work/app/soruveka" >"$work/second.log" 2>&1
second_rc=$?
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
[ "$second_rc" -eq 0 ] || fail "second copy ended with status $second_rc: $(cat "$work/second.log")"
[ "$elapsed_ms" -lt 3000 ] || fail "second copy took ${elapsed_ms} ms to end"
[ "$(count_named "$maxim_title")" -eq 1 ] || fail "the second copy changed the maxim boxes"
[ "$(xdotool search --name "^$main_title\$" 2>/dev/null | grep -c .)" -eq 0 ] || fail "a main window appeared"
kill -0 "$first_pid" 2>/dev/null || fail "the first copy ended when the second started"

# Return on the box presses its OK button.
xdotool windowfocus --sync "$maxim" 2>/dev/null || xdotool windowfocus "$maxim"
xdotool key Return
wait_for_window "$main_title"
[ "$(count_named "$maxim_title")" -eq 0 ] || fail "the maxim box is still shown beside the main window"
main=$(windows_named "$main_title")
[ "$(echo "$main" | grep -c .)" -eq 1 ] || fail "expected exactly one main window"

# Closing the main window ends the program.
"$work/wm_delete" "$main" || fail "could not send WM_DELETE_WINDOW"
for ((i = 0; i < timeout_s * 10; i++)); do
    kill -0 "$first_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$first_pid" 2>/dev/null && fail "the program still runs after its main window was closed"
wait "$first_pid"
rc=$?
first_pid=""
[ "$rc" -eq 0 ] || fail "the program ended with status $rc"

extra=$(ls -A "$work/app" | grep -vx soruveka)
[ -z "$extra" ] || fail "files appeared beside the executable: $extra"
echo "PASS"
