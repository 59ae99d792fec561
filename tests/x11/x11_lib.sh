# Sourced by the scripts that drive the real executable on a private Xvfb (tests/x11,
# tests/reliability, scripts/test-deb.sh). Not a test itself: its name must stay outside
# the test_*.sh pattern. Safe under `set -e`: no function ends on a failed check.
#
# A script calls, in this order as it needs them:
#   need_tools CMD...     skip (77) when a tool is missing
#   need_exe              fail unless $SORUVEKA_EXE is an executable
#   need_close_helper     skip (77) unless $SORUVEKA_X11_CLOSE (set by CTest) is built
#   need_layout_helper    fail unless $SORUVEKA_X11_LAYOUT (set by CTest) is built
#   make_work             $work, its runtime folder, and the clean-up on exit
#   copy_program          a copy of the executable alone in $work/app: $app
#   start_xvfb SECONDS skip|fail
#   program_env           the environment the program runs in on that server
#   private_home          HOME and the XDG folders inside $work
#   start_session_bus     a D-Bus session bus of the script's own, where one is needed
# Processes the script starts in the background are given to `track` (or, started in a
# process group of their own with start_group, to `track_group`); the clean-up kills
# those and nothing else. Nothing the script starts may outlive it: after the clean-up,
# a process whose command line or environment still names $work fails the test.
#
# Nothing here waits without a deadline: every call of an X client or of another program
# that talks to the server goes through `bounded` (or xdo, clipboard_set, clipboard_get),
# and every wait gives up after $timeout_s seconds (or the time it is given) with a
# failure that names the script's current `step` and what it saw last.

# The program's window titles.
maxim_title='今回の格言'
main_title='ぽるかな　－SORUVEKA当選番号予想ソフト－'
settings_title='設定'
brad_title='血液型対応表'
save_box_title='設定保存'

# The deadline of one wait for the program, in seconds; a script may set it before
# sourcing this file.
: "${timeout_s:=20}"
# The bound of one call of an X client: such a call answers in milliseconds unless the
# server or the other client hangs.
call_s=10

current_step="setting up"

# step TEXT: what the script does from now on; failures name it.
step() {
  current_step=$*
  echo "-- $*"
}

skip() { echo "SKIP: $*"; exit 77; }

# Set fail_log (a file) and fail_log_label to show the program's output on a failure.
fail() {
  echo "FAIL ($current_step): $*" >&2
  if [ -n "${fail_log:-}" ] && [ -f "$fail_log" ]; then
    sed "s/^/  ${fail_log_label:-log}: /" "$fail_log" >&2
  fi
  exit 1
}

# bounded SECONDS CMD...: CMD, killed after SECONDS (status 124) or, when it ignores
# that, two seconds later.
bounded() {
  local limit=$1
  shift
  timeout -k 2 "$limit" "$@"
}

xdo() { bounded "$call_s" xdotool "$@"; }

# keys KEY...: presses KEYs in the window that has the focus.
keys() { xdo key "$@" || fail "xdotool could not press $*"; }

# type_text TEXT: types TEXT in the window that has the focus.
type_text() { xdo type --delay 20 -- "$1" || fail "xdotool could not type \"$1\""; }

need_tools() {
  local t package
  for t in "$@"; do
    command -v "$t" >/dev/null 2>&1 && continue
    case $t in
      Xvfb) package=xvfb ;;
      flock | setpriv | setsid) package=util-linux ;;
      import) package=imagemagick ;;
      timeout) package=coreutils ;;
      *) package=$t ;;
    esac
    skip "$t is missing (Debian: $package)"
  done
}

need_exe() {
  [ -x "${SORUVEKA_EXE:-}" ] || fail "SORUVEKA_EXE is not an executable: ${SORUVEKA_EXE:-unset}"
}

need_close_helper() {
  [ -x "${SORUVEKA_X11_CLOSE:-}" ] || skip "the close helper was not built (Debian: libx11-dev)"
}

need_layout_helper() {
  [ -x "${SORUVEKA_X11_LAYOUT:-}" ] || fail "SORUVEKA_X11_LAYOUT is not an executable: ${SORUVEKA_X11_LAYOUT:-unset}"
}

started_pids=()
started_groups=()
declare -A started_time
xvfb_pid=""

# start_time_of PID: PID's start time (clock ticks after boot) in $start_time, empty
# when there is no such process. A pid and its start time name one process: a number
# whose process has ended may be given to another.
start_time_of() {
  local line fields
  start_time=""
  { read -r line <"/proc/$1/stat"; } 2>/dev/null || return 0
  read -ra fields <<<"${line##*) }"
  start_time=${fields[19]:-}
}

# ours PID: PID is still the process that track or track_group was given.
ours() {
  start_time_of "$1"
  [ -n "$start_time" ] && [ "$start_time" = "${started_time[$1]:-}" ]
}

track() {
  start_time_of "$1"
  started_time[$1]=$start_time
  started_pids+=("$1")
}

# track_group PID: PID leads a process group of its own (start_group); the clean-up
# kills the whole group.
track_group() {
  start_time_of "$1"
  started_time[$1]=$start_time
  started_groups+=("$1")
}

# untrack PID: PID has been waited for; its number may belong to someone else from now on.
untrack() {
  local p keep=()
  for p in "${started_pids[@]}"; do
    [ "$p" = "$1" ] || keep+=("$p")
  done
  started_pids=("${keep[@]}")
  unset "started_time[$1]"
}

alive() { kill -0 "$1" 2>/dev/null; }

# without_inherited_fds: closes every file descriptor above 2 of the shell it runs in.
# A process left running in the background must hold no pipe, log or lock of whoever
# started the script (CTest's log, a caller's flock), or those stay open as long as it
# runs. For a subshell that then execs the process: ( without_inherited_fds; exec CMD ) &
without_inherited_fds() {
  local fd
  for fd in /proc/self/fd/*; do
    fd=${fd##*/}
    if ((fd > 2)); then { exec {fd}>&-; } 2>/dev/null; fi
  done
  return 0
}

# start_program LOG CMD...: CMD in the background, its output appended to LOG, tracked;
# its pid in $last_pid.
start_program() {
  local log=$1
  shift
  ( without_inherited_fds; exec "$@" ) >>"$log" 2>&1 &
  last_pid=$!
  track "$last_pid"
}

# start_group LOG CMD...: CMD in the background in a session and process group of its
# own, its output appended to LOG; its pid in $last_pid. The clean-up kills the whole
# group, so the daemons CMD starts (a bus launcher's bus) end with it.
start_group() {
  local log=$1
  shift
  ( without_inherited_fds; exec setsid "$@" ) >>"$log" 2>&1 &
  last_pid=$!
  track_group "$last_pid"
}

# stop_started: kills what this script started and is still tracked, the groups of
# start_group, and its Xvfb.
stop_started() {
  local p
  for p in "${started_pids[@]}"; do
    if ours "$p"; then kill -9 "$p" 2>/dev/null || true; fi
  done
  for p in "${started_groups[@]}"; do
    if ours "$p"; then kill -9 -- "-$p" 2>/dev/null || true; fi
  done
  for p in "${started_pids[@]}" "${started_groups[@]}"; do wait "$p" 2>/dev/null || true; done
  started_pids=()
  started_groups=()
  clipboard_pid=""
  stop_xvfb
}

# find_leftovers: the pids of the processes, other than this shell, whose command line
# or environment names $work, in $leftovers. Everything the script starts after
# program_env has $work in its environment (XDG_RUNTIME_DIR), and so has what those
# start in turn; the copies of the program and xclip name it on their command line.
find_leftovers() {
  local dir pid cmd env
  leftovers=()
  for dir in /proc/[0-9]*; do
    pid=${dir#/proc/}
    [ "$pid" = "$$" ] || [ "$pid" = "$BASHPID" ] && continue
    cmd=() env=()
    { mapfile -d '' -t cmd <"$dir/cmdline"; } 2>/dev/null || continue
    { mapfile -d '' -t env <"$dir/environ"; } 2>/dev/null || true
    if [[ "${cmd[*]} ${env[*]}" == *"$work/"* ]]; then leftovers+=("$pid"); fi
  done
  return 0
}

# end_leftovers: after stop_started, gives what was killed a few seconds to be gone;
# a process still there was started by the script and escaped the clean-up. It is
# named, killed, and the status is 1.
end_leftovers() {
  local deadline=$((SECONDS + 5)) p cmd
  find_leftovers
  while ((${#leftovers[@]} > 0 && SECONDS < deadline)); do
    sleep 0.1
    find_leftovers
  done
  ((${#leftovers[@]} == 0)) && return 0
  for p in "${leftovers[@]}"; do
    cmd=()
    { mapfile -d '' -t cmd <"/proc/$p/cmdline"; } 2>/dev/null || true
    echo "FAIL: pid $p outlived the clean-up: ${cmd[*]}" >&2
    kill -9 "$p" 2>/dev/null || true
  done
  return 1
}

x11_cleanup() {
  local status=$?
  stop_started
  end_leftovers || status=1
  rm -rf "$work"
  exit "$status"
}

# make_work: a fresh $work with a runtime folder only its owner may enter, removed on
# exit, also when the script is told to end. A script with more to undo sets its own
# EXIT trap afterwards, calling stop_started and end_leftovers.
make_work() {
  work=$(mktemp -d)
  trap x11_cleanup EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
  mkdir -m 700 "$work/runtime"
  # Where no session bus listens: without an address, D-Bus starts a bus of its own
  # through the X server (dbus-launch --autolaunch), which outlives the script.
  no_session_bus=unix:path=$work/runtime/no-session-bus
}

# copy_program: the executable alone in an empty folder, so anything it writes beside
# itself shows.
copy_program() {
  mkdir "$work/app"
  cp "$SORUVEKA_EXE" "$work/app/soruveka"
  app=$work/app/soruveka
}

# X servers on this machine start and stop one at a time. A server that starts picks
# its display by trying one number after the other; when its try overlaps with another
# server starting or stopping on the same number, it can take away that server's socket
# file, and no client reaches it. So each script holds this lock while its server starts
# and while it stops.
xvfb_lock=/tmp/.soruveka-xvfb.lock

# x11_lock SECONDS: takes the start lock (fd 9); status 1 when it is not free in SECONDS.
x11_lock() {
  [ -e "$xvfb_lock" ] || : >>"$xvfb_lock" 2>/dev/null
  exec 9<"$xvfb_lock" && flock -w "$1" 9
}
x11_unlock() {
  { flock -u 9; exec 9<&-; } 2>/dev/null || true
}

# start_xvfb SECONDS skip|fail: an own X server and DISPLAY for it. The server picks a
# free display itself and reports it when it accepts clients; a server that is not up
# and answering within SECONDS skips or fails the test. It never resets: a server that
# resets whenever its last client leaves (the probe below, a copy that exited) is
# briefly unready for the program that connects next.
start_xvfb() {
  local limit=$1 on_error=$2 deadline
  x11_lock "$limit" || "$on_error" "cannot take $xvfb_lock within ${limit}s: another X server is starting or stopping"
  ( without_inherited_fds; exec Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" ) >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  deadline=$((SECONDS + limit))
  while [ ! -s "$work/display" ] && alive "$xvfb_pid" && ((SECONDS < deadline)); do sleep 0.1; done
  if [ ! -s "$work/display" ]; then
    x11_unlock
    "$on_error" "Xvfb did not report a display within ${limit}s: $(cat "$work/xvfb.log")"
  fi
  export DISPLAY=":$(head -n1 "$work/display")"
  if ! xdo getdisplaygeometry >/dev/null 2>&1; then
    x11_unlock
    "$on_error" "Xvfb reported display $DISPLAY, which no client reaches: $(cat "$work/xvfb.log")"
  fi
  x11_unlock
}

# stop_xvfb: ends this script's X server, under the start lock.
stop_xvfb() {
  [ -n "$xvfb_pid" ] || return 0
  x11_lock 30 || true
  kill "$xvfb_pid" 2>/dev/null || true
  wait_exit "$xvfb_pid" 10 || { kill -9 "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; }
  x11_unlock
  xvfb_pid=""
}

# The sanitizer options of a sanitizer build come from CTest (tests/CMakeLists.txt).
# No session bus, unless start_session_bus gives one.
program_env() {
  export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime LC_ALL=C.UTF-8
  export DBUS_SESSION_BUS_ADDRESS=$no_session_bus
  unset QT_QPA_PLATFORMTHEME SESSION_MANAGER
}

# start_session_bus: a D-Bus session bus of this script's own in $XDG_RUNTIME_DIR, in a
# process group of its own with what it starts on demand, for the programs started
# after it. Fails when it does not answer within $timeout_s seconds.
start_session_bus() {
  local address="" deadline=$((SECONDS + timeout_s))
  ( without_inherited_fds
    exec setsid dbus-daemon --session --nofork --nopidfile --address="unix:path=$XDG_RUNTIME_DIR/bus" \
      --print-address=3 3>"$work/session-bus.address" ) >"$work/session-bus.log" 2>&1 &
  track_group $!
  while :; do
    { read -r address <"$work/session-bus.address"; } 2>/dev/null || true
    [ -n "$address" ] && break
    alive "$!" || fail "the session bus ended at start: $(cat "$work/session-bus.log")"
    ((SECONDS < deadline)) || fail "the session bus gave no address within ${timeout_s}s"
    sleep 0.05
  done
  export DBUS_SESSION_BUS_ADDRESS=$address
}

# private_home: per-user folders of this test's own, so the program's lock and profile
# are this test's alone.
private_home() {
  mkdir -p "$work/home"
  export HOME=$work/home
  unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME
}

# open_settings_window: from the main window $main of $app_pid, which opens with the
# focus on its Settings button, the settings window, focused; its id in $settings.
open_settings_window() {
  focus_window "$main"
  keys space
  await_window "$settings_title" "$app_pid"
  settings=$window
  focus_window "$settings"
}

# start_copy [LOG]: starts the copy $app in the background; its pid in $last_pid.
start_copy() { start_program "${1:-$work/app.log}" "$app"; }

# kill_started PID: kill -9 of a process this script started, and its end collected.
kill_started() {
  if ours "$1"; then kill -9 "$1" 2>/dev/null || true; fi
  wait "$1" 2>/dev/null || true
  untrack "$1"
}

# wait_exit PID SECONDS: waits for the end of PID, a child of this shell; its status in
# $exit_status. Status 1 when PID still runs after SECONDS.
wait_exit() {
  local pid=$1 deadline=$((SECONDS + $2))
  while alive "$pid" && ((SECONDS < deadline)); do sleep 0.1; done
  if alive "$pid"; then return 1; fi
  exit_status=0
  wait "$pid" || exit_status=$?
  untrack "$pid"
  return 0
}

# wait_file FILE: waits until FILE exists and is not empty; status 1 after $timeout_s s.
wait_file() {
  local deadline=$((SECONDS + timeout_s))
  while [ ! -s "$1" ] && ((SECONDS < deadline)); do sleep 0.1; done
  [ -s "$1" ]
}

# Without a window manager nobody sends WM_DELETE_WINDOW; the close helper does, as a
# window's close box would.
close_window() {
  bounded "$call_s" "$SORUVEKA_X11_CLOSE" "$1" || fail "cannot send the close message to window $1"
}

focus_window() {
  xdo windowfocus --sync "$1" 2>/dev/null || xdo windowfocus "$1" || fail "cannot focus window $1"
}

# windows_named TITLE: the ids of the shown windows whose title is exactly TITLE, one a line.
windows_named() { xdo search --onlyvisible --name "^$1\$" 2>/dev/null || true; }

# windows_named_any TITLE: the same, shown or not.
windows_named_any() { xdo search --name "^$1\$" 2>/dev/null || true; }

# await_window TITLE PID: the id of the first shown window titled TITLE, in $window.
# Fails the test after $timeout_s seconds or when PID ends first. Not for $(...): the
# failure must end the script, not a subshell.
await_window() {
  local title=$1 pid=$2 deadline=$((SECONDS + timeout_s))
  while :; do
    window=$(windows_named "$title" | head -n1)
    [ -n "$window" ] && return 0
    alive "$pid" || fail "the program ended while waiting for \"$title\""
    ((SECONDS < deadline)) || fail "no window \"$title\" within ${timeout_s}s"
    sleep 0.1
  done
}

# await_gone TITLE: fails the test when a window titled TITLE is still shown after $timeout_s s.
await_gone() {
  local deadline=$((SECONDS + timeout_s))
  while [ -n "$(windows_named "$1")" ]; do
    ((SECONDS < deadline)) || fail "window \"$1\" still shown after ${timeout_s}s"
    sleep 0.1
  done
}

# wait_window PID [EXCEPT] [SECONDS]: prints the id of a shown window of PID other than
# EXCEPT; status 1 when PID ends or after SECONDS ($timeout_s).
wait_window() {
  local pid=$1 except=${2:-none} deadline=$((SECONDS + ${3:-$timeout_s})) w
  while alive "$pid"; do
    for w in $(xdo search --onlyvisible --pid "$pid" 2>/dev/null); do
      [ "$w" != "$except" ] && { echo "$w"; return 0; }
    done
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
  return 1
}

# pass_maxim PID: waits for the maxim box of PID, presses its OK button with Return and
# waits for the main window, whose id it leaves in $main.
pass_maxim() {
  await_window "$maxim_title" "$1"
  focus_window "$window"
  keys Return
  await_window "$main_title" "$1"
  main=$window
}

# choose_menu WINDOW MENU_KEY ITEM_KEY: opens a menu of WINDOW by its access key (Alt+
# MENU_KEY) and chooses the item whose access key is ITEM_KEY, as a user does with the
# keyboard. The item key waits until the menu is shown.
choose_menu() {
  local window=$1 pid before deadline=$((SECONDS + timeout_s))
  pid=$(xdo getwindowpid "$window") || fail "window $window has no process id"
  focus_window "$window"
  before=$(xdo search --onlyvisible --pid "$pid" 2>/dev/null | sort)
  keys "alt+$2"
  until [ -n "$(xdo search --onlyvisible --pid "$pid" 2>/dev/null | sort | comm -13 <(echo "$before") -)" ]; do
    ((SECONDS < deadline)) || fail "Alt+$2 showed no menu within ${timeout_s}s"
    sleep 0.1
  done
  keys "$3"
}

# clipboard_set TEXT: TEXT (without a trailing line break) becomes the clipboard's
# content, once it can be read back. An xclip of this script's own, tracked, owns it
# until the next clipboard_set or the clean-up; the one before is ended. $last_pid stays
# the program's. Not for $(...): the owner would hold the substitution's pipe open.
clipboard_pid=""
clipboard_set() {
  local previous=$clipboard_pid got deadline=$((SECONDS + call_s)) program=${last_pid:-}
  printf '%s' "$1" >"$work/clipboard.in"
  start_program "$work/clipboard.log" xclip -quiet -selection clipboard -i "$work/clipboard.in"
  clipboard_pid=$last_pid
  last_pid=$program
  until got=$(clipboard_get) && [ "$got" = "$1" ]; do
    alive "$clipboard_pid" || fail "xclip could not take the clipboard: $(cat "$work/clipboard.log")"
    ((SECONDS < deadline)) || fail "the clipboard does not hold \"$1\" within ${call_s}s (it holds \"$got\")"
    sleep 0.05
  done
  if [ -n "$previous" ]; then kill_started "$previous"; fi
}

# clipboard_get: prints the clipboard's text; status 1 when there is none or when its
# owner does not answer within a few seconds.
clipboard_get() { bounded 3 xclip -selection clipboard -o 2>/dev/null; }

# copy_text [ACTION...]: runs ACTION (say, a click that puts the focus on a control), then
# copies the focused control's whole text with Ctrl+A and Ctrl+C, and leaves what the
# clipboard then holds in $copied. The clipboard holds a marker before, so a copy that has
# not arrived yet is told from an empty one; the copy is tried again until the clipboard
# changes, and the test fails after $timeout_s seconds. Not for $(...).
copy_text() {
  local deadline=$((SECONDS + timeout_s)) tries=0 marker got="" poll_end
  while :; do
    tries=$((tries + 1))
    marker="(nothing copied, try $tries)"
    clipboard_set "$marker"
    if [ $# -gt 0 ]; then "$@"; fi
    keys ctrl+a ctrl+c
    poll_end=$((SECONDS + 3))
    while :; do
      if got=$(clipboard_get) && [ "$got" != "$marker" ]; then
        copied=$got
        return 0
      fi
      ((SECONDS < poll_end)) || break
      sleep 0.1
    done
    ((SECONDS < deadline)) || fail "Ctrl+C copied nothing in $tries tries within ${timeout_s}s (the clipboard holds \"$got\")"
  done
}

# load_layout WINDOW NAME...: where the named controls of the main window WINDOW lie, in
# pixels from the window's top left corner: control_x[NAME], control_y[NAME] (their
# centres). The program's own layout gives them in its client area, whose size is fixed;
# the window's geometry on the server gives the menu bar above it.
declare -A control_x control_y
load_layout() {
  local window=$1 out geometry width height name x y client_w client_h top
  shift
  out=$(bounded "$call_s" "$SORUVEKA_X11_LAYOUT" "$@" 2>"$work/layout.err") ||
    fail "the layout helper failed: $(cat "$work/layout.err")"
  geometry=$(xdo getwindowgeometry --shell "$window") || fail "no geometry of window $window"
  width=$(sed -n 's/^WIDTH=\([0-9]*\)$/\1/p' <<<"$geometry")
  height=$(sed -n 's/^HEIGHT=\([0-9]*\)$/\1/p' <<<"$geometry")
  read -r name client_w client_h <<<"$(head -n1 <<<"$out")"
  [ "$name" = client ] || fail "the layout helper printed no client size: $out"
  [ -n "$width" ] && [ -n "$height" ] || fail "window $window has no size: $geometry"
  top=$((height - client_h))
  ((width >= client_w && top >= 0)) ||
    fail "window $window is ${width}x${height}, smaller than its ${client_w}x${client_h} client area"
  while read -r name x y; do
    control_x[$name]=$x
    control_y[$name]=$((top + y))
  done < <(tail -n +2 <<<"$out")
}

# click_control WINDOW NAME: a click at the centre of a control that load_layout found.
click_control() {
  [ -n "${control_x[$2]:-}" ] || fail "no position of control $2: load_layout was not given it"
  xdo mousemove --window "$1" "${control_x[$2]}" "${control_y[$2]}" click 1 || fail "cannot click $2"
}
