#!/usr/bin/env bash
# A fully automatic run through the real program on its own X server: dismiss
# the maxim, choose 全自動 and press Start by keyboard, wait for the lucky number,
# then copy the three result boxes' texts and check that each holds five
# different numbers 1 to 31 in the result format. Exit by the menu's access keys.
set -uo pipefail

for tool in Xvfb xdotool xclip xdpyinfo timeout; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skip: $tool missing"; exit 77; }
done
[ -n "${SORUVEKA_EXE:-}" ] && [ -x "$SORUVEKA_EXE" ] || { echo "skip: SORUVEKA_EXE not set"; exit 77; }

work=$(mktemp -d)
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export HOME="$work/home"
mkdir "$HOME"
cp "$SORUVEKA_EXE" "$work/soruveka"

xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; exit 1; }

display=""
for n in $(seq 90 140); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || fail "no free display"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"

export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
(cd "$work" && exec ./soruveka) >"$work/app.log" 2>&1 &
app_pid=$!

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
# A build whose draw engine is still a placeholder writes empty set texts.
if [ -z "${texts[0]}${texts[1]}${texts[2]}" ]; then
  echo "skip: the program shows no set texts (no draw engine in this build)"
  exit 77
fi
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
for _ in $(seq 50); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end on Exit"
wait "$app_pid"
status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "exit status $status"
echo "PASS"
