# Sourced by the scripts that drive the real executable on a private Xvfb (tests/x11,
# tests/reliability, scripts/test-deb.sh). Not a test itself: its name must stay outside
# the test_*.sh pattern. Safe under `set -e`: no function ends on a failed check.
#
# A script calls, in this order as it needs them:
#   need_tools CMD...     skip (77) when a tool is missing
#   need_exe              fail unless $SORUVEKA_EXE is an executable
#   need_close_helper     skip (77) unless $SORUVEKA_X11_CLOSE (set by CTest) is built
#   make_work             $work, its runtime folder, and the clean-up on exit
#   copy_program          a copy of the executable alone in $work/app: $app
#   start_xvfb SECONDS skip|fail
#   program_env           the environment the program runs in on that server
#   private_home          HOME and the XDG folders inside $work
# Processes the script starts in the background are given to `track`; the clean-up kills
# those by pid and nothing else.

skip() { echo "SKIP: $*"; exit 77; }

# Set fail_log (a file) and fail_log_label to show the program's output on a failure.
fail() {
  echo "FAIL: $*" >&2
  if [ -n "${fail_log:-}" ] && [ -f "$fail_log" ]; then
    sed "s/^/  ${fail_log_label:-log}: /" "$fail_log" >&2
  fi
  exit 1
}

need_tools() {
  local t package
  for t in "$@"; do
    command -v "$t" >/dev/null 2>&1 && continue
    case $t in
      Xvfb) package=xvfb ;;
      flock | setpriv) package=util-linux ;;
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

started_pids=()
xvfb_pid=""

track() { started_pids+=("$1"); }

# untrack PID: PID has been waited for; its number may belong to someone else from now on.
untrack() {
  local p keep=()
  for p in "${started_pids[@]}"; do
    [ "$p" = "$1" ] || keep+=("$p")
  done
  started_pids=("${keep[@]}")
}

alive() { kill -0 "$1" 2>/dev/null; }

# stop_started: kills what this script started and is still tracked, and its Xvfb.
stop_started() {
  local p
  for p in "${started_pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  started_pids=()
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  xvfb_pid=""
  wait 2>/dev/null || true
}

x11_cleanup() {
  stop_started
  rm -rf "$work"
}

# make_work: a fresh $work with a runtime folder only its owner may enter, removed on exit.
# A script with more to undo sets its own EXIT trap afterwards, calling stop_started.
make_work() {
  work=$(mktemp -d)
  trap x11_cleanup EXIT
  mkdir -m 700 "$work/runtime"
}

# copy_program: the executable alone in an empty folder, so anything it writes beside
# itself shows.
copy_program() {
  mkdir "$work/app"
  cp "$SORUVEKA_EXE" "$work/app/soruveka"
  app=$work/app/soruveka
}

# start_xvfb SECONDS skip|fail: an own X server and DISPLAY for it. The server picks a
# free display itself and reports it when it accepts clients; a server that is not up
# within SECONDS skips or fails the test.
start_xvfb() {
  local limit=$1 on_error=$2 i
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for ((i = 0; i < limit * 10; i++)); do
    [ -s "$work/display" ] && break
    alive "$xvfb_pid" || break
    sleep 0.1
  done
  [ -s "$work/display" ] || "$on_error" "Xvfb did not report a display: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n1 "$work/display")"
}

program_env() {
  export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime
  unset QT_QPA_PLATFORMTHEME SESSION_MANAGER
  # A sanitizer build of the program reports leaks of system libraries at exit
  # unless told which to pass over.
  if [ -n "${SORUVEKA_SOURCE_DIR:-}" ] && [ -f "$SORUVEKA_SOURCE_DIR/tests/lsan.supp" ]; then
    export LSAN_OPTIONS="suppressions=$SORUVEKA_SOURCE_DIR/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  fi
}

# private_home: per-user folders of this test's own, so the program's lock and profile
# are this test's alone.
private_home() {
  mkdir -p "$work/home"
  export HOME=$work/home
  unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME
}

# start_copy [LOG]: starts the copy $app in the background; its pid in $last_pid.
start_copy() {
  "$app" >>"${1:-$work/app.log}" 2>&1 &
  last_pid=$!
  track "$last_pid"
}

# kill_started PID: kill -9 of a process this script started, and its end collected.
kill_started() {
  kill -9 "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
  untrack "$1"
}

# wait_exit PID SECONDS: waits for the end of PID, a child of this shell; its status in
# $exit_status. Status 1 when PID still runs after SECONDS.
wait_exit() {
  local pid=$1 limit=$2 i
  for ((i = 0; i < limit * 10; i++)); do
    alive "$pid" || break
    sleep 0.1
  done
  if alive "$pid"; then return 1; fi
  exit_status=0
  wait "$pid" || exit_status=$?
  untrack "$pid"
  return 0
}

# wait_file FILE: waits until FILE exists and is not empty; status 1 after $timeout_s s.
wait_file() {
  local i
  for ((i = 0; i < timeout_s * 10; i++)); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  [ -s "$1" ]
}

# Without a window manager nobody sends WM_DELETE_WINDOW; the close helper does, as a
# window's close box would.
close_window() { "$SORUVEKA_X11_CLOSE" "$1" || fail "cannot send the close message to window $1"; }

focus_window() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"; }

# windows_named TITLE: the ids of the shown windows whose title is exactly TITLE, one a line.
windows_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; }

# await_window TITLE PID: the id of the first shown window titled TITLE, in $window.
# Fails the test after $timeout_s seconds or when PID ends first. Not for $(...): the
# failure must end the script, not a subshell.
await_window() {
  local title=$1 pid=$2 i
  for ((i = 0; i < timeout_s * 10; i++)); do
    window=$(windows_named "$title" | head -n1)
    [ -n "$window" ] && return 0
    alive "$pid" || fail "the program ended while waiting for \"$title\""
    sleep 0.1
  done
  fail "no window \"$title\" within ${timeout_s}s"
}

# await_gone TITLE: fails the test when a window titled TITLE is still shown after $timeout_s s.
await_gone() {
  local i
  for ((i = 0; i < timeout_s * 10; i++)); do
    [ -z "$(windows_named "$1")" ] && return 0
    sleep 0.1
  done
  fail "window \"$1\" still shown after ${timeout_s}s"
}

# wait_window PID [EXCEPT] [SECONDS]: prints the id of a shown window of PID other than
# EXCEPT; status 1 when PID ends or after SECONDS (60).
wait_window() {
  local pid=$1 except=${2:-none} limit=${3:-60} w i
  for ((i = 0; i < limit * 10; i++)); do
    alive "$pid" || return 1
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      [ "$w" != "$except" ] && { echo "$w"; return 0; }
    done
    sleep 0.1
  done
  return 1
}
