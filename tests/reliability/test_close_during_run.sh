#!/usr/bin/env bash
# Closing the main window at five random moments of a real roulette run, on the real
# executable and a real X server: the process ends with status 0 every time. Runs 1, 3
# and 5 are fully automatic, 2 and 4 manual with a Stop click at a random moment.
set -u
. "$(dirname "$0")/../x11/x11_lib.sh"
need_tools Xvfb xdotool flock
need_close_helper
need_exe
need_tools import
make_work
copy_program
start_xvfb 10 fail
program_env
private_home

# Click targets in the window, in pixels from its top left corner: the centres of the
# controls in the client area (twips / 15), plus room for the menu bar above it.
menu=20
start_x=77;  start_y=$((339 + menu))   # comStart: 525, 4455, 1260 x 1260
stop_x=77;   stop_y=$((438 + menu))    # comStop: 525, 5940, 1260 x 1260
auto_x=179;  auto_y=$((326 + menu))    # Option2(0) in Frame1: 2010+200, 4425+255, 975 x 420
run_seconds=22                         # chase 2.79 s, three sets of a 3 s flash and a 3 s pause

shot() { import -window "$1" rgb:- 2>/dev/null | md5sum; }
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
# A random time in seconds, with a tenth, from 0 to $1.
random_time() { awk -v max="$1" -v seed="$RANDOM" 'BEGIN { srand(seed); printf "%.1f", rand() * max }'; }

for run in 1 2 3 4 5; do
  start_copy
  pid=$last_pid
  box=$(wait_window "$pid") || fail "run $run: no maxim box"
  close_window "$box"
  main=$(wait_window "$pid" "$box") || fail "run $run: no main window"
  sleep 0.5
  mode=manual
  if [ $((run % 2)) -eq 1 ]; then
    mode=automatic
    click "$main" $auto_x $auto_y
  fi
  before=$(shot "$main")
  click "$main" $start_x $start_y
  changed=no
  for _ in $(seq 30); do
    [ "$(shot "$main")" != "$before" ] && { changed=yes; break; }
    sleep 0.1
  done
  [ "$changed" = yes ] || fail "run $run: the window does not change after a click of Start"
  at=$(random_time $run_seconds)
  if [ "$mode" = manual ]; then
    stop_at=$(random_time "$at")
    sleep "$stop_at"
    click "$main" $stop_x $stop_y
    sleep "$(awk -v a="$at" -v b="$stop_at" 'BEGIN { printf "%.1f", a - b }')"
  else
    sleep "$at"
  fi
  alive "$pid" || fail "run $run: the program ended before it was closed"
  close_window "$main"
  wait_exit "$pid" 30 || fail "run $run: still running 30 s after the close"
  [ "$exit_status" -eq 0 ] || fail "run $run ($mode, closed ${at} s after Start): exit status $exit_status"
  echo "run $run: $mode, closed ${at} s after Start: exit status 0"
done
echo "PASS: closed five times during a run, status 0 each time"
