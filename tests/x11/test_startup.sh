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

. "$(dirname "$0")/x11_lib.sh"
need_tools Xvfb xdotool
need_exe
need_close_helper
make_work
fail_log=$work/first.log fail_log_label="first copy"
copy_program
start_xvfb "$timeout_s" skip
program_env

count_named() { windows_named "$1" | grep -c . ; }

cd "$work"
start_copy "$work/first.log"
first_pid=$last_pid

await_window "$maxim_title" "$first_pid"
sleep 0.5  # a second box or an early main window would show up meanwhile
[ "$(count_named "$maxim_title")" -eq 1 ] || fail "expected exactly one maxim box"
[ "$(xdotool search --name "^$main_title\$" 2>/dev/null | grep -c .)" -eq 0 ] ||
    fail "the main window exists while the maxim is open"
maxim=$(windows_named "$maxim_title")

# A second copy: ends at once with status 0, shows nothing.
start=$(date +%s%N)
timeout 10 "$app" >"$work/second.log" 2>&1
second_rc=$?
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
[ "$second_rc" -eq 0 ] || fail "second copy ended with status $second_rc: $(cat "$work/second.log")"
[ "$elapsed_ms" -lt 3000 ] || fail "second copy took ${elapsed_ms} ms to end"
[ "$(count_named "$maxim_title")" -eq 1 ] || fail "the second copy changed the maxim boxes"
[ "$(xdotool search --name "^$main_title\$" 2>/dev/null | grep -c .)" -eq 0 ] || fail "a main window appeared"
alive "$first_pid" || fail "the first copy ended when the second started"

# Return on the box presses its OK button.
focus_window "$maxim"
xdotool key Return
await_window "$main_title" "$first_pid"
[ "$(count_named "$maxim_title")" -eq 0 ] || fail "the maxim box is still shown beside the main window"
main=$(windows_named "$main_title")
[ "$(echo "$main" | grep -c .)" -eq 1 ] || fail "expected exactly one main window"

# Closing the main window ends the program.
close_window "$main"
wait_exit "$first_pid" "$timeout_s" || fail "the program still runs after its main window was closed"
[ "$exit_status" -eq 0 ] || fail "the program ended with status $exit_status"

extra=$(ls -A "$work/app" | grep -vx soruveka)
[ -z "$extra" ] || fail "files appeared beside the executable: $extra"
echo "PASS"
