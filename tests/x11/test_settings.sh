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

. "$(dirname "$0")/x11_lib.sh"
need_tools Xvfb xdotool xclip
need_exe
need_close_helper
make_work
fail_log=$work/run.log fail_log_label=program
copy_program
start_xvfb "$timeout_s" skip
program_env

focus() { focus_window "$1"; sleep 0.2; }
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
    start_copy "$work/run.log"
    app_pid=$last_pid
    local maxim main
    await_window "$maxim_title" "$app_pid"
    maxim=$window
    focus "$maxim"
    xdotool key Return
    await_window "$main_title" "$app_pid"
    main=$window
    focus "$main"
    # The main window opens with the focus on its Settings button.
    xdotool key space
    await_window "$settings_title" "$app_pid"
    settings=$window
    focus "$settings"
}

close_program() {
    local main
    main=$(windows_named "$main_title" | head -n1)
    close_window "$main"
    wait_exit "$app_pid" "$timeout_s" || fail "the program still runs after its main window was closed"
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
wait_file "$work/app/Loto.dat" || fail "Save wrote no Loto.dat"
printf '%s\r\n' "$expected" | cmp -s - "$work/app/Loto.dat" ||
    fail "Loto.dat holds $(od -c "$work/app/Loto.dat" | head -5), expected $expected CR LF"

# The focus is back on field 0 after eight Enters; Tab along to the blood-type
# browse button (last in the order) and open the chooser.
for ((k = 0; k < 11; k++)); do xdotool key Tab; done
xdotool key space
await_window "$brad_title" "$app_pid"
brad=$window
sleep 0.3
close_window "$brad"
await_gone "$brad_title"
focus "$settings"
got=$(copy_field)
[ "$got" = "242" ] || fail "after the blood-type window the focused field holds \"$got\", expected field 3 (242)"

xdotool key alt+f
sleep 0.3
xdotool key x
await_gone "$settings_title"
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
await_gone "$settings_title"
printf '%s\r\n' "$expected" | cmp -s - "$work/app/Loto.dat" || fail "closing the settings window changed Loto.dat"
close_program
echo "PASS"
