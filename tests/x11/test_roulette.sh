#!/usr/bin/env bash
# A fully automatic run through the real program on its own X server: dismiss
# the maxim, choose 全自動 and press Start by keyboard, wait for the lucky number,
# then copy the three result boxes' texts and check that each holds five
# different numbers 1 to 31 in the result format. Exit by the menu's access keys.
set -uo pipefail

. "$(dirname "$0")/x11_lib.sh"
need_tools Xvfb xdotool xclip timeout
[ -x "${SORUVEKA_EXE:-}" ] || skip "SORUVEKA_EXE is not an executable: ${SORUVEKA_EXE:-unset}"
make_work
copy_program
start_xvfb 10 fail
program_env
private_home
export LC_ALL=C.UTF-8
(cd "$work/app" && exec ./soruveka) >"$work/app.log" 2>&1 &
app_pid=$!
track "$app_pid"

# The maxim comes first; Return closes it. Then the main window appears.
main=""
for _ in $(seq 150); do
  main=$(xdotool search --onlyvisible --name 'SORUVEKA' 2>/dev/null | head -n1)
  [ -n "$main" ] && break
  other=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n1)
  if [ -n "$other" ]; then
    xdotool windowfocus --sync "$other" 2>/dev/null
    xdotool key Return
  fi
  sleep 0.2
done
[ -n "$main" ] || fail "main window did not appear"
xdotool windowfocus --sync "$main" || fail "cannot focus the main window"
sleep 0.5

eval "$(xdotool getwindowgeometry --shell "$main")"
win_x=$X win_y=$Y
client_top=$((HEIGHT - 499))  # the menu bar lies above the 578 x 499 client area

# Clicks a box at its centre (client px), selects all of it and copies it.
read_box() {
  local cx=$1 cy=$2
  # xclip stays behind as the owner of the empty text until the program takes
  # the clipboard; it must not hold this function's output open.
  printf '' | xclip -selection clipboard -i >/dev/null 2>&1
  xdotool mousemove --sync $((win_x + cx)) $((win_y + client_top + cy)) click 1
  xdotool key ctrl+a ctrl+c
  sleep 0.2
  timeout 5 xclip -o -selection clipboard 2>/dev/null
}
read_lucky() { read_box 523 189; }
read_result() {
  case $1 in
    0) read_box 454 60 ;;
    1) read_box 454 99 ;;
    2) read_box 454 140 ;;
  esac
}

# The focus opens on 設定; Shift+Tab wraps to the mode group, Up selects 全自動,
# two Tabs reach Start.
xdotool key shift+Tab Up Tab Tab space

lucky="00"
for _ in $(seq 60); do
  sleep 1
  lucky=$(read_lucky)
  [ -n "$lucky" ] && [ "$lucky" != "00" ] && break
done
[[ "$lucky" =~ ^[0-9]{1,2}$ ]] && ((lucky >= 1 && lucky <= 31)) || fail "lucky number not shown: '$lucky'"

texts=()
for box in 0 1 2; do texts+=("$(read_result "$box")"); done
for box in 0 1 2; do
  text=${texts[$box]}
  [[ "$text" =~ ^\ ([0-9]+)\ \ \ ([0-9]+)\ \ \ ([0-9]+)\ \ \ ([0-9]+)\ \ \ ([0-9]+)$ ]] \
    || fail "box $box: '$text' is not a set"
  seen=" "
  for n in "${BASH_REMATCH[@]:1}"; do
    ((n >= 1 && n <= 31)) || fail "box $box: $n out of range"
    [[ "$seen" == *" $n "* ]] && fail "box $box: $n twice"
    seen="$seen$n "
  done
  echo "box $box: '$text'"
done
echo "lucky: $lucky"

# Exit by the menu's access keys: Alt+F opens ファイル, X chooses 終了.
xdotool windowfocus --sync "$main" 2>/dev/null
xdotool key alt+f
sleep 0.5
xdotool key x
wait_exit "$app_pid" 5 || fail "the program did not end on Exit"
[ "$exit_status" -eq 0 ] || fail "exit status $exit_status"
echo "PASS"
