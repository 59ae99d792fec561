# Shared by the test_*.sh scripts here: an own Xvfb, a copy of the executable in an
# empty folder, and ways to find, close and wait for its windows.
# Needs: SORUVEKA_EXE, SORUVEKA_X11_CLOSE (set by CTest).

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }

need_tools() {
  command -v Xvfb >/dev/null || skip "Xvfb is missing (Debian: xvfb)"
  command -v xdotool >/dev/null || skip "xdotool is missing (Debian: xdotool)"
  command -v flock >/dev/null || skip "flock is missing (Debian: util-linux)"
  [ -x "${SORUVEKA_X11_CLOSE:-}" ] || skip "the close helper was not built (Debian: libx11-dev)"
  [ -x "${SORUVEKA_EXE:-}" ] || fail "SORUVEKA_EXE is not an executable: ${SORUVEKA_EXE:-unset}"
}

# Makes $tmp, starts Xvfb on a free display, copies the executable to $app.
setup() {
  tmp=$(mktemp -d)
  trap cleanup EXIT
  mkdir -m 700 "$tmp/runtime" "$tmp/home"
  mkdir "$tmp/app"
  cp "$SORUVEKA_EXE" "$tmp/app/soruveka"
  app=$tmp/app/soruveka
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$tmp/display" ] && break
    sleep 0.1
  done
  [ -s "$tmp/display" ] || fail "Xvfb did not start: $(cat "$tmp/xvfb.log")"
  export DISPLAY=":$(cat "$tmp/display")"
  # The program runs on this X server with its own per-user folders, so its lock is
  # this test's alone.
  export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$tmp/runtime HOME=$tmp/home
  unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME
  started_pids=()
}

cleanup() {
  for p in "${started_pids[@]}"; do kill -9 "$p" 2>/dev/null; done
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}

# start_copy: starts one copy in the background; its pid in $last_pid.
start_copy() {
  "$app" >>"$tmp/app.log" 2>&1 &
  last_pid=$!
  started_pids+=("$last_pid")
}

alive() { kill -0 "$1" 2>/dev/null; }

# wait_window PID [EXCEPT] [SECONDS]: the id of a visible window of PID other than EXCEPT.
wait_window() {
  local pid=$1 except=${2:-none} limit=${3:-60} w
  for _ in $(seq $((limit * 10))); do
    alive "$pid" || return 1
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      [ "$w" != "$except" ] && { echo "$w"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

close_window() { "$SORUVEKA_X11_CLOSE" "$1" || fail "cannot send the close message to window $1"; }

# wait_exit PID SECONDS: waits for the end of PID, a child of this shell; its status in $exit_status.
wait_exit() {
  local pid=$1 limit=$2
  for _ in $(seq $((limit * 10))); do
    alive "$pid" || break
    sleep 0.1
  done
  alive "$pid" && return 1
  wait "$pid"
  exit_status=$?
  return 0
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
