#!/usr/bin/env bash
# Closing the main window at five random moments of a real roulette run, on the real
# executable and a real X server: the process ends with status 0 every time. Runs 1, 3
# and 5 are fully automatic, 2 and 4 manual with a Stop click at a random moment.
set -u
# A sanitizer build takes a while to check for leaks at exit.
timeout_s=30
. "$(dirname "$0")/../x11/x11_lib.sh"
need_tools Xvfb xdotool import timeout
need_close_helper
need_layout_helper
need_exe
make_work
copy_program
start_xvfb "$timeout_s" fail
program_env
private_home
run_seconds=22  # chase 2.79 s, three sets of a 3 s flash and a 3 s pause

# shot WINDOW: a checksum of what the window shows.
shot() { bounded "$call_s" import -window "$1" rgb:- 2>/dev/null | md5sum; }
# settle WINDOW: waits until two shots in a row agree, so that a later change is the
# program's answer to what the script did; the last shot in $settled.
settle() {
  local deadline=$((SECONDS + timeout_s)) previous=""
  settled=$(shot "$1")
  while [ "$settled" != "$previous" ]; do
    ((SECONDS < deadline)) || fail "window $1 keeps changing for ${timeout_s}s"
    sleep 0.1
    previous=$settled
    settled=$(shot "$1")
  done
}
# A random time in seconds, with a tenth, from 0 to $1.
random_time() { awk -v max="$1" -v seed="$RANDOM" 'BEGIN { srand(seed); printf "%.1f", rand() * max }'; }

for run in 1 2 3 4 5; do
  step "run $run: start and close the maxim box"
  start_copy
  pid=$last_pid
  fail_log=$work/app.log fail_log_label=program
  await_window "$maxim_title" "$pid"
  close_window "$window"
  await_window "$main_title" "$pid"
  main=$window
  [ "$run" -eq 1 ] && load_layout "$main" comStart comStop "Option2(0)"
  mode=manual
  if [ $((run % 2)) -eq 1 ]; then
    mode=automatic
    step "run $run: choose 全自動"
    click_control "$main" "Option2(0)"
  fi
  step "run $run ($mode): press Start"
  settle "$main"
  before=$settled
  click_control "$main" comStart
  deadline=$((SECONDS + timeout_s))
  while [ "$(shot "$main")" = "$before" ]; do
    ((SECONDS < deadline)) || fail "the window does not change within ${timeout_s}s of a click of Start"
    sleep 0.1
  done
  at=$(random_time $run_seconds)
  if [ "$mode" = manual ]; then
    stop_at=$(random_time "$at")
    sleep "$stop_at"
    step "run $run ($mode): press Stop ${stop_at} s after Start"
    click_control "$main" comStop
    sleep "$(awk -v a="$at" -v b="$stop_at" 'BEGIN { printf "%.1f", a - b }')"
  else
    sleep "$at"
  fi
  step "run $run ($mode): close the main window ${at} s after Start"
  alive "$pid" || fail "the program ended before it was closed"
  close_window "$main"
  wait_exit "$pid" "$timeout_s" || fail "still running ${timeout_s}s after the close"
  [ "$exit_status" -eq 0 ] || fail "exit status $exit_status"
  echo "run $run: $mode, closed ${at} s after Start: exit status 0"
done
echo "PASS: closed five times during a run, status 0 each time"
