#!/usr/bin/env bash
# The real executable in an install tree made by `cmake --install --prefix <tmp>`, on a
# private Xvfb, run by whoever runs the tests (root in CI, who may write anywhere):
# - start-up and an exit without a save leave the program's folder exactly as it was
#   (listing and modification time) and make no per-user folder;
# - it reads the Loto.dat shipped beside it until the first save; 設定保存 writes
#   ~/.local/share/soruveka/Loto.dat, never its own folder; after that the per-user file
#   is what the fields show;
# - with a read-only HOME the save fails with a message and writes nowhere else (the
#   reason it gives is checked by test_profile_location.sh and tst_frmsetting);
# - a portable copy (the executable alone in a folder) leaves its folder as it was too.
set -uo pipefail

timeout_s=20

. "${SORUVEKA_SOURCE_DIR:?}/tests/x11/x11_lib.sh"
need_tools Xvfb xdotool xclip timeout
need_exe
need_close_helper
make_work
fail_log=$work/run.log fail_log_label=program

# state FOLDER: its listing (hidden entries too) and its modification time.
state() { ls -A "$1" | tr '\n' ' '; stat -c ' mtime %Y' "$1"; }
# date_back FOLDER: so far back that any change to it shows in its modification time.
date_back() { touch -d @1000000000 "$1"; }

step "install into a temporary prefix"
prefix=$work/prefix
bounded 120 cmake --install "${SORUVEKA_BINARY_DIR:?}" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "cmake --install: $(cat "$work/install.log")"
bin=$prefix/bin
app=$bin/soruveka
[ -x "$app" ] || fail "no installed program in $bin"
shipped='"1961","0101","","","","","",""'
printf '%s\r\n' "$shipped" >"$bin/Loto.dat"

start_xvfb "$timeout_s" skip
program_env
private_home
per_user=$HOME/.local/share/soruveka

# start_to_main: starts $app (through `runner`, if set) and gets past the maxim.
start_to_main() {
    cd "$work"
    start_program "$work/run.log" ${runner:+"$runner"} "$app"
    app_pid=$last_pid
    pass_maxim "$app_pid"
}

close_program() {
    local w
    for w in $(windows_named "$settings_title"); do close_window "$w"; done
    await_gone "$settings_title"
    close_window "$main"
    wait_exit "$app_pid" "$timeout_s" || fail "the program still runs after its main window was closed"
}

step "installed copy: start and end without a save"
date_back "$bin"
before=$(state "$bin")
start_to_main
[ "$(state "$bin")" == "$before" ] || fail "start-up changed $bin: $(state "$bin"), was $before"
[ ! -e "$HOME/.local" ] || fail "start-up made $HOME/.local"
close_program
[ "$(state "$bin")" == "$before" ] || fail "a run without a save changed $bin: $(state "$bin"), was $before"
[ ! -e "$HOME/.local" ] || fail "a run without a save made $HOME/.local"
echo "installed copy: start-up and exit left $bin as it was"

step "installed copy: the shipped profile, then a save into the per-user folder"
start_to_main
open_settings_window
copy_text
[ "$copied" == 1961 ] || fail "field 0 shows \"$copied\", expected the shipped 1961"
for t in 1999 0930 12345678 242 19981231 0216 19990406 23; do
    type_text "$t"
    keys Return
done
choose_menu "$settings" f s
wait_file "$per_user/Loto.dat" || fail "Save wrote no $per_user/Loto.dat"
printf '%s\r\n' '"1999","0930","12345678","242","19981231","0216","19990406","23"' | cmp -s - "$per_user/Loto.dat" ||
    fail "the per-user Loto.dat holds $(od -c "$per_user/Loto.dat" | head -3)"
[ -z "$(windows_named "$save_box_title")" ] || fail "the save reported a failure"
printf '%s\r\n' "$shipped" | cmp -s - "$bin/Loto.dat" || fail "the shipped Loto.dat changed"
[ "$(state "$bin")" == "$before" ] || fail "a save changed $bin: $(state "$bin"), was $before"
close_program

step "installed copy: the per-user file now shadows the shipped one"
start_to_main
open_settings_window
copy_text
[ "$copied" == 1999 ] || fail "after the save field 0 shows \"$copied\", expected the saved 1999"
close_program
[ "$(state "$bin")" == "$before" ] || fail "$bin changed: $(state "$bin"), was $before"
echo "installed copy: read the shipped profile, saved per user ($(id -un)), then read that"

step "a read-only HOME: the save fails visibly and writes nowhere else"
if [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null && bounded "$call_s" unshare -m true 2>/dev/null; then
    ro_home=$work/home-ro
    mkdir -p "$ro_home"
    runner=$work/ro-home-runner
    # The program runs in a mount namespace of its own, where its HOME is read-only.
    cat >"$runner" <<'RUNNER'
#!/usr/bin/env bash
exec unshare -m bash -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && HOME=$1 exec "$2"' runner "$RO_HOME" "$1"
RUNNER
    export RO_HOME=$ro_home
    chmod +x "$runner"
    start_to_main
    open_settings_window
    choose_menu "$settings" f s
    await_window "$save_box_title" "$app_pid"
    focus_window "$window"
    keys Return
    await_gone "$save_box_title"
    close_program
    runner=
    [ ! -e "$ro_home/.local" ] || fail "$ro_home/.local exists"
    [ "$(state "$bin")" == "$before" ] || fail "a failed save changed $bin: $(state "$bin"), was $before"
    echo "read-only HOME: the save failed visibly and wrote nowhere else"
else
    echo "read-only HOME: skipped (needs root and 'unshare -m')"
fi

step "a portable copy leaves its folder as it was"
copy_program
date_back "$work/app"
before=$(state "$work/app")
rm -rf "$HOME/.local"
start_to_main
close_program
[ "$(state "$work/app")" == "$before" ] || fail "a portable run changed its folder: $(state "$work/app"), was $before"
[ ! -e "$HOME/.local" ] || fail "a portable run made $HOME/.local"
echo "portable copy: start-up and exit left its folder as it was"
echo "PASS"
