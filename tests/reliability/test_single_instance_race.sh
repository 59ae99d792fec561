#!/usr/bin/env bash
# Simultaneous starts and a stale lock, on the real executable and a real X server:
#  - twenty copies started at the same moment leave exactly one running; the other
#    nineteen end with status 0, and no copy writes a file into the program's folder;
#  - after kill -9 of the running copy, the next start runs;
#  - twenty copies raced against a stale lock (the last survivor killed with -9)
#    leave exactly one running, four rounds over;
#  - closing the maxim box and then the main window ends the survivor with status 0.
set -u
# Twenty sanitizer builds starting at once on a busy machine take a while.
timeout_s=30
. "$(dirname "$0")/../x11/x11_lib.sh"
need_tools Xvfb xdotool flock timeout
need_close_helper
need_exe
make_work
fail_log=$work/app.log fail_log_label=program
copy_program
start_xvfb "$timeout_s" fail
program_env
private_home
copies=20
raced=0

# race: starts $copies copies at the same moment; the one left running in $winner.
# Each copy waits on a barrier, which is lifted once every copy has said it is there.
race() {
  local barrier=$work/barrier ready=$work/ready pids=() p running=() status deadline
  : >"$barrier"
  rm -rf "$ready"
  mkdir "$ready"
  exec 8>"$barrier"
  flock -w "$timeout_s" -x 8 || fail "cannot lock the barrier"
  for k in $(seq $copies); do
    ( exec 8>&-; : >"$ready/$k"; flock -w "$timeout_s" -s "$barrier" true && exec "$app" >>"$work/app.log" 2>&1 ) &
    pids+=($!)
    track $!
  done
  deadline=$((SECONDS + timeout_s))
  while [ "$(ls "$ready" | wc -l)" -lt "$copies" ]; do
    ((SECONDS < deadline)) || fail "only $(ls "$ready" | wc -l) of $copies copies reached the barrier within ${timeout_s}s"
    sleep 0.05
  done
  flock -u 8
  exec 8>&-
  raced=$((raced + copies))

  # The losers end at once; all but one must be gone before the deadline.
  deadline=$((SECONDS + timeout_s))
  while :; do
    running=()
    for p in "${pids[@]}"; do alive "$p" && running+=("$p"); done
    [ ${#running[@]} -le 1 ] && break
    ((SECONDS < deadline)) ||
      fail "${#running[@]} of $copies copies started at once still run after ${timeout_s}s, not one: ${running[*]}"
    sleep 0.1
  done
  [ ${#running[@]} -eq 1 ] || fail "none of $copies copies started at once is running"
  winner=${running[0]}
  for p in "${pids[@]}"; do
    [ "$p" = "$winner" ] && continue
    wait "$p"
    status=$?
    untrack "$p"
    [ "$status" -eq 0 ] || fail "a copy that found the program running ended with status $status"
  done
  wait_window "$winner" >/dev/null || fail "the copy left running (pid $winner) shows no window"
  alive "$winner" || fail "the copy left running (pid $winner) ended"
}

# close_program PID: closes the maxim box, then the main window; the exit status must be 0.
close_program() {
  local pid=$1
  await_window "$maxim_title" "$pid"
  close_window "$window"
  await_window "$main_title" "$pid"
  close_window "$window"
  wait_exit "$pid" "$timeout_s" || fail "copy $pid still runs ${timeout_s}s after its main window was closed"
  [ "$exit_status" -eq 0 ] || fail "copy $pid ended with status $exit_status after its main window was closed"
}

check_folder() {
  local listing
  listing=$(ls -A "$work/app")
  [ "$listing" = "soruveka" ] || fail "the program's folder holds more than the program: $listing"
}

step "round 1: $copies copies started at once"
race
check_folder
echo "round 1: $copies copies started at once, one runs (pid $winner), $((copies - 1)) ended with status 0"

step "a start after kill -9 of the running copy"
kill_started "$winner"
start_copy
single=$last_pid
wait_window "$single" >/dev/null || fail "after kill -9 of the running copy, the next start does not run"
echo "stale lock: after kill -9, the next start runs (pid $single)"

stale_rounds=4
for round in $(seq 2 $((stale_rounds + 1))); do
  step "round $round: $copies copies started at once against a stale lock"
  kill_started "$single"
  race
  check_folder
  echo "round $round: $copies copies started at once against a stale lock, one runs (pid $winner)"
  single=$winner
done

step "closing the survivor"
close_program "$winner"
echo "PASS: $raced starts raced in $((stale_rounds + 1)) rounds, 1 start after kill -9; the survivor ended with status 0"
