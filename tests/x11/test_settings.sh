#!/usr/bin/env bash
# The settings window on a real X server: a profile typed into the eight fields
# (with characters the fields must refuse) and saved from the menu lands in
# Loto.dat byte for byte; closing the blood-type window by its title bar brings
# the focus back to the blood-type field; after a restart the fields show what
# was saved, read back through the clipboard.
set -uo pipefail

. "$(dirname "$0")/x11_lib.sh"
need_tools Xvfb xdotool xclip timeout
need_exe
need_close_helper
make_work
fail_log=$work/run.log fail_log_label=program
copy_program
start_xvfb "$timeout_s" skip
program_env

# Starts the program, gets past the maxim and opens the settings window, whose id
# it leaves in $settings.
open_settings() {
    cd "$work"
    start_copy "$work/run.log"
    app_pid=$last_pid
    pass_maxim "$app_pid"
    open_settings_window
}

close_program() {
    close_window "$main"
    wait_exit "$app_pid" "$timeout_s" || fail "the program still runs ${timeout_s}s after its main window was closed"
    [ "$exit_status" -eq 0 ] || fail "the program ended with status $exit_status"
}

step "first run: type a profile into the eight fields"
open_settings
# Each field starts selected; Enter moves on. Refused characters are typed in between.
typed=("19-85" "09/30" "2001a0101" "242" "1999 1231" "0216" "2024x0612" "7.5")
for t in "${typed[@]}"; do
    type_text "$t"
    keys Return
done

step "save from the menu by its access keys"
choose_menu "$settings" f s
expected='"1985","0930","20010101","242","19991231","0216","20240612","7.5"'
wait_file "$work/app/Loto.dat" || fail "Save wrote no Loto.dat within ${timeout_s}s"
printf '%s\r\n' "$expected" | cmp -s - "$work/app/Loto.dat" ||
    fail "Loto.dat holds $(od -c "$work/app/Loto.dat" | head -5), expected $expected CR LF"

step "the blood-type window, closed by its title bar, gives the focus back to its field"
# The focus is back on field 0 after eight Enters; Tab along to the blood-type
# browse button (last in the order) and open the chooser.
focus_window "$settings"
for ((k = 0; k < 11; k++)); do keys Tab; done
keys space
await_window "$brad_title" "$app_pid"
close_window "$window"
await_gone "$brad_title"
focus_window "$settings"
copy_text
[ "$copied" = "242" ] || fail "after the blood-type window the focused field holds \"$copied\", expected field 3 (242)"

step "close the settings window and the program"
choose_menu "$settings" f x
await_gone "$settings_title"
close_program

step "second run: the fields show what was saved"
open_settings
want=(1985 0930 20010101 242 19991231 0216 20240612 7.5)
for k in "${!want[@]}"; do
    copy_text
    [ "$copied" = "${want[$k]}" ] || fail "field $k shows \"$copied\" after the restart, expected \"${want[$k]}\""
    keys Return
done
choose_menu "$settings" f x
await_gone "$settings_title"
printf '%s\r\n' "$expected" | cmp -s - "$work/app/Loto.dat" || fail "closing the settings window changed Loto.dat"
close_program
echo "PASS"
