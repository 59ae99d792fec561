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
bounded 10 /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' 2>/dev/null \
  || skip "the AT-SPI bindings for Python are missing (Debian: python3-gi, gir1.2-atspi-2.0)"
[ -x "${SORUVEKA_EXE:-}" ] || skip "SORUVEKA_EXE is not an executable: ${SORUVEKA_EXE:-unset}"

# Everything below runs on a session bus of its own, which ends with it.
if [ -z "${SORUVEKA_A11Y_SESSION:-}" ]; then
  SORUVEKA_A11Y_SESSION=1 exec timeout -k 5 240 dbus-run-session -- bash "$0" "$@"
fi

here=$(cd "$(dirname "$0")" && pwd)
make_work
fail_log=$work/app.log fail_log_label=program
copy_program
start_xvfb "$timeout_s" fail
program_env
private_home
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
"$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
track $!

step "start and pass the maxim"
cd "$work"
start_copy "$work/app.log"
app_pid=$last_pid
pass_maxim "$app_pid"
focus_window "$main"

step "a fully automatic run, read through the accessibility bus"
bounded 120 /usr/bin/python3 "$here/atspi_run_check.py" "$app_pid" 100 \
  || fail "the accessibility tree is not what a reader needs"

step "exit by the menu's access keys"
choose_menu "$main" f x
wait_exit "$app_pid" "$timeout_s" || fail "the program still runs ${timeout_s}s after Exit"
[ "$exit_status" -eq 0 ] || fail "exit status $exit_status"
echo "PASS"
