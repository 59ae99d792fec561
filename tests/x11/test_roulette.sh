#!/usr/bin/env bash
# A fully automatic run through the real program on its own X server: dismiss
# the maxim, choose 全自動 and press Start by keyboard, wait for the lucky number,
# then copy the three result boxes' texts and check that each holds five
# different numbers 1 to 31 in the result format. Exit by the menu's access keys.
set -uo pipefail

. "$(dirname "$0")/x11_lib.sh"
need_tools Xvfb xdotool xclip timeout
need_exe
need_layout_helper
make_work
fail_log=$work/app.log fail_log_label=program
copy_program
start_xvfb "$timeout_s" fail
program_env
private_home
# A run takes about 21 s: a chase of 2.79 s, then three sets of a 3 s flash and a 3 s pause.
run_deadline_s=90

step "start and pass the maxim"
cd "$work"
start_copy "$work/app.log"
app_pid=$last_pid
pass_maxim "$app_pid"
load_layout "$main" "lbansbox(0)" "lbansbox(1)" "lbansbox(2)" Label6

# read_box NAME: the whole text of a result box, selected by a click and copied, in $copied.
read_box() { copy_text click_control "$main" "$1"; }

step "choose 全自動 and press Start by keyboard"
# The focus opens on 設定; seven Tabs reach the mode group, Up selects 全自動, and
# six more Tabs pass the three result boxes and the lucky number to reach Start.
focus_window "$main"
keys Tab Tab Tab Tab Tab Tab Tab Up Tab Tab Tab Tab Tab Tab space

step "wait for the lucky number"
deadline=$((SECONDS + run_deadline_s))
while :; do
  read_box Label6
  lucky=$copied
  [ "$lucky" != "00" ] && break
  ((SECONDS < deadline)) || fail "the lucky number still shows '$lucky' ${run_deadline_s}s after Start"
  sleep 0.5
done
[[ "$lucky" =~ ^[0-9]{1,2}$ ]] && ((10#$lucky >= 1 && 10#$lucky <= 31)) || fail "lucky number not shown: '$lucky'"

for box in 0 1 2; do
  step "read result box $box"
  read_box "lbansbox($box)"
  text=$copied
  [[ "$text" =~ ^\ ([0-9]+)\ \ \ ([0-9]+)\ \ \ ([0-9]+)\ \ \ ([0-9]+)\ \ \ ([0-9]+)$ ]] \
    || fail "box $box: '$text' is not a set"
  seen=" "
  for n in "${BASH_REMATCH[@]:1}"; do
    ((10#$n >= 1 && 10#$n <= 31)) || fail "box $box: $n out of range"
    [[ "$seen" == *" $((10#$n)) "* ]] && fail "box $box: $n twice"
    seen="$seen$((10#$n)) "
  done
  echo "box $box: '$text'"
done
echo "lucky: $lucky"

step "exit by the menu's access keys"
# Alt+F opens ファイル, X chooses 終了.
choose_menu "$main" f x
wait_exit "$app_pid" "$timeout_s" || fail "the program still runs ${timeout_s}s after Exit"
[ "$exit_status" -eq 0 ] || fail "exit status $exit_status"
echo "PASS"
