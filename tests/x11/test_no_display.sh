#!/usr/bin/env bash
# Without a graphical display the program says so, in Japanese and in English, and
# ends with status 1: no abort, no core file, and nothing left behind (no lock, no
# profile, no file beside the executable). This holds whether no display is named,
# the named one is not there, or the platform plugin cannot start at all. --help and
# --version answer with status 0 without a display and with one; an unknown option
# prints the usage to the standard error and ends with status 1.
set -uo pipefail

. "$(dirname "$0")/x11_lib.sh"
need_tools timeout
need_exe
make_work
copy_program
private_home
run_log=$work/run.log fail_log=$work/run.log fail_log_label=stderr
chmod 700 "$work/runtime"

# run_bare [VAR=value...] -- [ARG...]: the copy in an environment that names no
# display unless given one; exit status in $rc, output in $work/out and $work/run.log.
run_bare() {
  local vars=()
  while [ "$1" != "--" ]; do vars+=("$1"); shift; done
  shift
  (
    ulimit -c unlimited 2>/dev/null
    cd "$work/app" &&
      exec env -i PATH=/usr/bin:/bin HOME="$HOME" XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 \
        ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} \
        "${vars[@]}" timeout 20 ./soruveka "$@"
  ) >"$work/out" 2>"$run_log"
  rc=$?
}

nothing_left() {  # <case>
  local extra
  extra=$(ls -A "$work/app" | grep -vx soruveka)
  [ -z "$extra" ] || fail "$1: left beside the executable: $extra"
  [ -z "$(ls -A "$work/runtime")" ] || fail "$1: left in the runtime folder: $(ls -A "$work/runtime")"
  [ ! -e "$HOME/.local/share/soruveka" ] || fail "$1: made a profile folder"
}

for case in "none named" "DISPLAY=:32766" "QT_QPA_PLATFORM=xcb" "QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-none" \
            "QT_QPA_PLATFORM=no-such-platform"; do
    vars=()
    [ "$case" = "none named" ] || read -r -a vars <<<"$case"
    run_bare "${vars[@]}" --
    [ "$rc" -ne 134 ] || fail "$case: the program aborted"
    [ "$rc" -eq 1 ] || fail "$case: status $rc, not 1"
    grep -q 'グラフィカルなディスプレイ' "$run_log" || fail "$case: no Japanese message"
    grep -q 'needs a graphical display' "$run_log" || fail "$case: no English message"
    ! grep -qi 'reinstall' "$run_log" || fail "$case: Qt's advice to reinstall is shown"
    [ ! -s "$work/out" ] || fail "$case: wrote to the standard output: $(cat "$work/out")"
    nothing_left "$case"
    echo "no display ($case): status 1 with the message"
done

check_answers() {  # <where>
    for option in --help -h; do
        run_bare "$@" -- "$option"
        [ "$rc" -eq 0 ] || fail "$option ($where): status $rc"
        grep -q '^Usage: soruveka \[options\]' "$work/out" || fail "$option ($where): no usage: $(cat "$work/out")"
        [ ! -s "$run_log" ] || fail "$option ($where): wrote to the standard error"
    done
    for option in --version -v; do
        run_bare "$@" -- "$option"
        [ "$rc" -eq 0 ] || fail "$option ($where): status $rc"
        grep -Eqx 'soruveka [0-9]+\.[0-9]+\.[0-9]+' "$work/out" || fail "$option ($where): $(cat "$work/out")"
    done
    run_bare "$@" -- --no-such-option
    [ "$rc" -eq 1 ] || fail "unknown option ($where): status $rc"
    [ ! -s "$work/out" ] || fail "unknown option ($where): wrote to the standard output"
    grep -q "Unknown option 'no-such-option'" "$run_log" || fail "unknown option ($where): no reason"
    grep -q '^Usage: soruveka \[options\]' "$run_log" || fail "unknown option ($where): no usage"
    nothing_left "$where"
    echo "command line ($where): --help, --version and an unknown option"
}
where="no display"
check_answers

# With a display the answers are the same.
if command -v Xvfb >/dev/null 2>&1; then
    start_xvfb 20 fail
    where="display $DISPLAY"
    check_answers DISPLAY="$DISPLAY"
fi
echo "PASS"
