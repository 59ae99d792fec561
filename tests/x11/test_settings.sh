#!/usr/bin/env bash
# The settings window on a real X server: a profile typed into the eight fields
# (with characters the fields must refuse) and saved from the menu lands in
# Loto.dat byte for byte; closing the blood-type window by its title bar brings
# the focus back to the blood-type field; after a restart the fields show what
# was saved, read back through the clipboard.
set -uo pipefail

maxim_title='今回の格言'
main_title='ぽるかな　－SORUVEKA当選番号予想ソフト－'
settings_title='設定'
brad_title='血液型対応表'
timeout_s=20

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; [ -f "$work/run.log" ] && sed 's/^/  program: /' "$work/run.log"; exit 1; }

command -v Xvfb >/dev/null || skip "Xvfb is not installed"
command -v xdotool >/dev/null || skip "xdotool is not installed"
command -v xclip >/dev/null || skip "xclip is not installed"
[ -n "${SORUVEKA_EXE:-}" ] && [ -x "$SORUVEKA_EXE" ] || { echo "SORUVEKA_EXE is not an executable"; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

here=$(cd "$(dirname "$0")" && pwd)
cc -O -o "$work/wm_delete" "$here/wm_delete.c" -lX11 2>"$work/cc.log" ||
    skip "cannot build the close helper (C compiler or libx11-dev missing): $(cat "$work/cc.log")"

mkdir "$work/app" "$work/runtime"
chmod 0700 "$work/runtime"
cp "$SORUVEKA_EXE" "$work/app/soruveka"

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

windows_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null; }
# Prints the id of the first shown window titled $1; fails (status 1) after the timeout
# or when the program ends. Run in $(...), so the caller reports the failure.
wait_for_window() {
    for ((i = 0; i < timeout_s * 10; i++)); do
        [ "$(windows_named "$1" | grep -c .)" -ge 1 ] && { windows_named "$1" | head -n1; return 0; }
        kill -0 "$app_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
wait_for_gone() {
    for ((i = 0; i < timeout_s * 10; i++)); do
        [ "$(windows_named "$1" | grep -c .)" -eq 0 ] && return 0
        sleep 0.1
    done
    fail "window \"$1\" still shown after ${timeout_s}s"
}
focus() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"; sleep 0.2; }
# Copies the focused field's whole text and prints what the clipboard then holds.
copy_field() {
    printf 'stale' | xclip -selection clipboard -i
    xdotool key ctrl+a ctrl+c
    for ((i = 0; i < 20; i++)); do
        got=$(xclip -o -selection clipboard 2>/dev/null)
        [ "$got" != stale ] && break
        sleep 0.1
    done
    printf '%s' "$got"
}

# Starts the program, gets past the maxim and opens the settings window, whose id
# it leaves in $settings.
open_settings() {
    cd "$work"
    "$work/app/soruveka" >>"$work/run.log" 2>&1 &
    app_pid=$!
    local maxim main
    maxim=$(wait_for_window "$maxim_title") || fail "no window \"$maxim_title\" within ${timeout_s}s"
    focus "$maxim"
    xdotool key Return
    main=$(wait_for_window "$main_title") || fail "no window \"$main_title\" within ${timeout_s}s"
    focus "$main"
    # The main window opens with the focus on its Settings button.
    xdotool key space
    settings=$(wait_for_window "$settings_title") || fail "no window \"$settings_title\" within ${timeout_s}s"
    focus "$settings"
}

close_program() {
    local main
    main=$(windows_named "$main_title" | head -n1)
    "$work/wm_delete" "$main" || fail "could not send WM_DELETE_WINDOW"
    for ((i = 0; i < timeout_s * 10; i++)); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && fail "the program still runs after its main window was closed"
    wait "$app_pid"
    app_pid=""
}

# --- first run: type, save, look up the blood type, close ---------------------
open_settings
# Each field starts selected; Enter moves on. Refused characters are typed in between.
typed=("19-85" "09/30" "2001a0101" "242" "1999 1231" "0216" "2024x0612" "7.5")
for t in "${typed[@]}"; do
    xdotool type --delay 20 -- "$t"
    xdotool key Return
done
sleep 0.3
# Save from the menu by its access keys.
xdotool key alt+f
sleep 0.3
xdotool key s
expected='"1985","0930","20010101","242","19991231","0216","20240612","7.5"'
for ((i = 0; i < timeout_s * 10; i++)); do
    [ -s "$work/app/Loto.dat" ] && break
    sleep 0.1
done
[ -s "$work/app/Loto.dat" ] || fail "Save wrote no Loto.dat"
printf '%s\r\n' "$expected" | cmp -s - "$work/app/Loto.dat" ||
    fail "Loto.dat holds $(od -c "$work/app/Loto.dat" | head -5), expected $expected CR LF"

# The focus is back on field 0 after eight Enters; Tab along to the blood-type
# browse button (last in the order) and open the chooser.
for ((k = 0; k < 11; k++)); do xdotool key Tab; done
xdotool key space
brad=$(wait_for_window "$brad_title") || fail "no window \"$brad_title\" within ${timeout_s}s"
sleep 0.3
"$work/wm_delete" "$brad" || fail "could not close the blood-type window"
wait_for_gone "$brad_title"
focus "$settings"
got=$(copy_field)
[ "$got" = "242" ] || fail "after the blood-type window the focused field holds \"$got\", expected field 3 (242)"

xdotool key alt+f
sleep 0.3
xdotool key x
wait_for_gone "$settings_title"
close_program

# --- second run: the fields show what was saved --------------------------------
open_settings
want=(1985 0930 20010101 242 19991231 0216 20240612 7.5)
for k in "${!want[@]}"; do
    got=$(copy_field)
    [ "$got" = "${want[$k]}" ] || fail "field $k shows \"$got\" after the restart, expected \"${want[$k]}\""
    xdotool key Return
done
xdotool key alt+f
sleep 0.3
xdotool key x
wait_for_gone "$settings_title"
printf '%s\r\n' "$expected" | cmp -s - "$work/app/Loto.dat" || fail "closing the settings window changed Loto.dat"
close_program
echo "PASS"
