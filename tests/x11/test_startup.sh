#!/usr/bin/env bash
# Start-up on a real X server: the executable, copied alone into an empty
# folder, shows one maxim and no main window; a second copy started meanwhile
# ends at once with status 0 and shows nothing; closing the maxim brings up the
# main window; closing that ends the program with status 0. No file appears
# beside the executable.
set -uo pipefail

. "$(dirname "$0")/x11_lib.sh"
need_tools Xvfb xdotool timeout
need_exe
need_close_helper
make_work
fail_log=$work/first.log fail_log_label="first copy"
copy_program
start_xvfb "$timeout_s" skip
program_env

count_named() { windows_named "$1" | grep -c . ; }
count_named_any() { windows_named_any "$1" | grep -c . ; }

step "the first copy shows one maxim box and no main window"
cd "$work"
start_copy "$work/first.log"
first_pid=$last_pid
await_window "$maxim_title" "$first_pid"
maxim=$window
sleep 0.5  # a second box or an early main window would show up meanwhile
[ "$(count_named "$maxim_title")" -eq 1 ] || fail "expected exactly one maxim box, found $(count_named "$maxim_title")"
[ "$(count_named_any "$main_title")" -eq 0 ] || fail "the main window exists while the maxim is open"

step "a second copy ends at once with status 0 and shows nothing"
bounded 10 "$app" >"$work/second.log" 2>&1
second_rc=$?
[ "$second_rc" -ne 124 ] || fail "the second copy still ran after 10 s: $(cat "$work/second.log")"
[ "$second_rc" -eq 0 ] || fail "the second copy ended with status $second_rc: $(cat "$work/second.log")"
[ "$(count_named "$maxim_title")" -eq 1 ] || fail "the second copy changed the maxim boxes"
[ "$(count_named_any "$main_title")" -eq 0 ] || fail "a main window appeared"
alive "$first_pid" || fail "the first copy ended when the second started"

step "Return on the maxim box brings up the main window"
focus_window "$maxim"
keys Return
await_window "$main_title" "$first_pid"
[ "$(count_named "$maxim_title")" -eq 0 ] || fail "the maxim box is still shown beside the main window"
[ "$(count_named "$main_title")" -eq 1 ] || fail "expected exactly one main window, found $(count_named "$main_title")"
main=$window

step "closing the main window ends the program with status 0"
close_window "$main"
wait_exit "$first_pid" "$timeout_s" || fail "the program still runs ${timeout_s}s after its main window was closed"
[ "$exit_status" -eq 0 ] || fail "the program ended with status $exit_status"

extra=$(ls -A "$work/app" | grep -vx soruveka)
[ -z "$extra" ] || fail "files appeared beside the executable: $extra"
echo "PASS"
