#!/usr/bin/env bash
# The program through the accessibility bus, as a screen reader meets it, on its own X
# server and its own session bus: after a fully automatic run started by keyboard, the
# discs are check boxes named by their numbers, checked exactly for the third set; the
# result boxes are labelled by their captions, and each told its new text as it came.
set -uo pipefail

. "$(dirname "$0")/x11_lib.sh"
need_tools Xvfb xdotool timeout dbus-run-session
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || skip "at-spi-bus-launcher is missing (Debian: at-spi2-core)"
timeout 10 /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' 2>/dev/null \
  || skip "the AT-SPI bindings for Python are missing (Debian: python3-gi, gir1.2-atspi-2.0)"
[ -x "${SORUVEKA_EXE:-}" ] || skip "SORUVEKA_EXE is not an executable: ${SORUVEKA_EXE:-unset}"

# Everything below runs on a session bus of its own, which ends with it.
if [ -z "${SORUVEKA_A11Y_SESSION:-}" ]; then
  SORUVEKA_A11Y_SESSION=1 exec timeout -k 5 240 dbus-run-session -- bash "$0" "$@"
fi

make_work
copy_program
start_xvfb 10 fail
program_env
private_home
export LC_ALL=C.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
"$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
track $!

(cd "$work/app" && exec ./soruveka) >"$work/app.log" 2>&1 &
app_pid=$!
track "$app_pid"
fail_log=$work/app.log fail_log_label=program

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

timeout -k 5 120 /usr/bin/python3 "$(dirname "$0")/atspi_run_check.py" "$app_pid" 100 \
  || fail "the accessibility tree is not what a reader needs"

xdotool windowfocus --sync "$main" 2>/dev/null
xdotool key alt+f
sleep 0.5
xdotool key x
wait_exit "$app_pid" 5 || fail "the program did not end on Exit"
[ "$exit_status" -eq 0 ] || fail "exit status $exit_status"
echo "PASS"
