#!/usr/bin/env bash
# Simultaneous starts and a stale lock, on the real executable and a real X server:
#  - twenty copies started at the same moment leave exactly one running; the other
#    nineteen end with status 0, and no copy writes a file into the program's folder;
#  - after kill -9 of the running copy, the next start runs;
#  - twenty copies raced against a stale lock (the last survivor killed with -9)
#    leave exactly one running, four rounds over;
#  - closing the maxim box and then the main window ends the survivor with status 0.
set -u
. "$(dirname "$0")/../x11/x11_lib.sh"
need_tools Xvfb xdotool flock
need_close_helper
need_exe
make_work
copy_program
start_xvfb 10 fail
program_env
private_home
copies=20
raced=0

# race: starts $copies copies at the same moment; the one left running in $winner.
race() {
  local barrier=$work/barrier pids=() p running=() status
  : >"$barrier"
  exec 8>"$barrier"
  flock -x 8
  for _ in $(seq $copies); do
    ( exec 8>&-; flock -s "$barrier" true; exec "$app" >>"$work/app.log" 2>&1 ) &
    pids+=($!)
    track $!
  done
  sleep 1          # every copy now waits on the barrier
  flock -u 8
  exec 8>&-
  raced=$((raced + copies))

  # The losers end at once; give them (and a slow sanitizer build) a while.
  for _ in $(seq 600); do
    running=()
    for p in "${pids[@]}"; do alive "$p" && running+=("$p"); done
    [ ${#running[@]} -le 1 ] && break
    sleep 0.1
  done
  sleep 2
  running=()
  for p in "${pids[@]}"; do alive "$p" && running+=("$p"); done
  [ ${#running[@]} -eq 1 ] || fail "${#running[@]} of $copies copies started at once are running, not one"
  winner=${running[0]}
  for p in "${pids[@]}"; do
    [ "$p" = "$winner" ] && continue
    wait "$p"
    status=$?
    untrack "$p"
    [ "$status" -eq 0 ] || fail "a copy that found the program running ended with status $status"
  done
  wait_window "$winner" >/dev/null || fail "the copy left running shows no window"
}

# close_program PID: closes the maxim box, then the main window; the exit status must be 0.
close_program() {
  local pid=$1 box main
  box=$(wait_window "$pid") || fail "copy $pid shows no maxim box"
  close_window "$box"
  main=$(wait_window "$pid" "$box") || fail "copy $pid shows no main window after the maxim box"
  close_window "$main"
  wait_exit "$pid" 30 || fail "copy $pid still runs 30 s after its main window was closed"
  [ "$exit_status" -eq 0 ] || fail "copy $pid ended with status $exit_status after its main window was closed"
}

check_folder() {
  local listing
  listing=$(ls -A "$work/app")
  [ "$listing" = "soruveka" ] || fail "the program's folder holds more than the program: $listing"
}

race
check_folder
echo "round 1: $copies copies started at once, one runs (pid $winner), $((copies - 1)) ended with status 0"

kill_started "$winner"
start_copy
single=$last_pid
wait_window "$single" >/dev/null || fail "after kill -9 of the running copy, the next start does not run"
echo "stale lock: after kill -9, the next start runs (pid $single)"

stale_rounds=4
for round in $(seq 2 $((stale_rounds + 1))); do
  kill_started "$single"
  race
  check_folder
  echo "round $round: $copies copies started at once against a stale lock, one runs (pid $winner)"
  single=$winner
done

close_program "$winner"
echo "PASS: $raced starts raced in $((stale_rounds + 1)) rounds, 1 start after kill -9; the survivor ended with status 0"
