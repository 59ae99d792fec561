#!/usr/bin/env bash
# Builds Qt for 64-bit Windows (Core, Gui, Widgets, Test, the windows and offscreen platform
# plugins and the windowsvista style, with only the parts the program and its tests use)
# from Debian's own qt6-base source, the same version as the host's Qt tools, with the
# MinGW-w64 cross compiler, and prints the install prefix as the last line of its output.
#
#   bash scripts/build-qt-windows.sh            # prints e.g. ~/.cache/soruveka/qt-6.4.2-mingw64-<key>
#   bash scripts/build-qt-windows.sh --cached   # the same where it is built already, else status 1
#
# The build lands in a cache folder outside the clone, one folder per source version and
# set of options (the key), so that every clone and every CI run on the machine reuses it:
#   ${SORUVEKA_QT_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/soruveka}
# It is built in a temporary folder beside the cache and renamed into place only once it
# is whole, with a stamp naming the source and the options; a folder without its stamp
# is never used. SORUVEKA_QT_JOBS sets the number of compile jobs (default: all cores).
# Gui, Widgets, HarfBuzz and the platform plugins are unity builds
# (cmake/QtWindowsUnityBuild.cmake), which more than halves their compile time.
#
# The source comes through apt: a private deb-src list, made at run time from the
# machine's own Debian entries (same addresses and suites), with private package lists,
# so the system's apt state is left as it is.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$repo/cmake/mingw-w64-x86_64.cmake
unity=$repo/cmake/QtWindowsUnityBuild.cmake

source_package=$(dpkg-query -W -f='${source:Package}' qt6-base-dev)
source_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
qt_version=${source_version%%[+-]*}
host_cmake_dir=$(dirname "$(dirname "$(dpkg-query -L qt6-base-dev | grep -m1 '/cmake/Qt6/Qt6Config.cmake$')")")
jobs=${SORUVEKA_QT_JOBS:-$(nproc)}
cache_root=${SORUVEKA_QT_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/soruveka}

# What the program and its Qt Test programs need and no more, since a fresh 2-core CI
# machine builds all of it (about 4,400 CPU-seconds with everything on, which did not fit).
# Kept: Core, Gui, Widgets and Test; the windows platform plugin (with UI Automation: the
# program has a screen-reader interface), the windowsvista style plugin, and the offscreen
# platform plugin, on which the Qt Test programs run under Wine; Fusion and Windows styles
# (the offscreen platform asks for Fusion); PNG, pictures, the clipboard, drag and drop,
# input methods, shortcuts, processes, time zones, translations and settings (qt.conf).
# A shared release build; zlib, PCRE2, HarfBuzz, FreeType and libpng from Qt's own copies
# (nothing of the host's may leak in). Qt's Japanese texts are not built here: they are
# platform-neutral, and the Windows build takes the host's qtbase_ja.qm
# (cmake/WindowsRuntime.cmake).
options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_system_zlib=OFF
  -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_freetype=OFF
  -DFEATURE_system_png=OFF
  -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_system_md4c=OFF
  # The +dfsg source lacks the Wintab headers.
  -DFEATURE_tabletevent=OFF
  # Modules the program does not use. OpenGL stays: the windows platform plugin of 6.4
  # does not compile without it (it loads opengl32.dll only when asked to).
  -DFEATURE_network=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_vulkan=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_concurrent=OFF
  # The direct2d platform plugin: a second copy of the windows one, an eighth of the
  # whole build. Direct 2D itself stays for DirectWrite text in Gui.
  -DFEATURE_direct2d1_1=OFF
  # Image formats and plugins nobody loads: the program's images are PNG and a QPicture.
  -DFEATURE_jpeg=OFF
  -DFEATURE_gif=OFF
  -DFEATURE_ico=OFF
  -DFEATURE_movie=OFF
  -DFEATURE_pdf=OFF
  # Widgets the program does not show: the graphics view, style sheets, the column view
  # and the item widgets, the standard dialogs other than the message box,
  # and most of the rest of the widget set. Kept: main window, menu bar, menus and context
  # menus, labels, push, radio and check buttons, group boxes, line edits, plain text
  # edits with their scroll bars (which need the slider), tool buttons and tool bars
  # (QMainWindow and QMenuBar need them), dialogs, the message box, tooltips and the menu
  # effects; and what the windowsvista style of 6.4 does not compile without: the list,
  # tree and table views, the combo box, the spin box, tab bars and tab widgets, and the input
  # dialog.
  -DFEATURE_style_stylesheet=OFF
  -DFEATURE_graphicsview=OFF
  -DFEATURE_graphicseffect=OFF
  -DFEATURE_columnview=OFF
  -DFEATURE_listwidget=OFF
  -DFEATURE_treewidget=OFF
  -DFEATURE_tablewidget=OFF
  -DFEATURE_fontcombobox=OFF
  -DFEATURE_completer=OFF
  -DFEATURE_fscompleter=OFF
  -DFEATURE_datawidgetmapper=OFF
  -DFEATURE_undoview=OFF
  -DFEATURE_commandlinkbutton=OFF
  -DFEATURE_datetimeedit=OFF
  -DFEATURE_calendarwidget=OFF
  -DFEATURE_textbrowser=OFF
  -DFEATURE_splashscreen=OFF
  -DFEATURE_splitter=OFF
  -DFEATURE_formlayout=OFF
  -DFEATURE_lcdnumber=OFF
  -DFEATURE_toolbox=OFF
  -DFEATURE_dockwidget=OFF
  -DFEATURE_mdiarea=OFF
  -DFEATURE_statusbar=OFF
  -DFEATURE_statustip=OFF
  -DFEATURE_progressbar=OFF
  -DFEATURE_dial=OFF
  -DFEATURE_scroller=OFF
  -DFEATURE_syntaxhighlighter=OFF
  -DFEATURE_keysequenceedit=OFF
  -DFEATURE_sizegrip=OFF
  -DFEATURE_rubberband=OFF
  -DFEATURE_colordialog=OFF
  -DFEATURE_filedialog=OFF
  -DFEATURE_fontdialog=OFF
  -DFEATURE_progressdialog=OFF
  -DFEATURE_errormessage=OFF
  -DFEATURE_wizard=OFF
  -DFEATURE_whatsthis=OFF
  # Gui and Core parts that only those widgets, or nothing of ours, use: Markdown and ODF
  # text, the tray icon, session management, undo, the file system model and the proxy
  # models, the MIME database, shared memory, file watching and the non-Gregorian
  # calendars.
  -DFEATURE_textmarkdownreader=OFF
  -DFEATURE_textmarkdownwriter=OFF
  -DFEATURE_textodfwriter=OFF
  -DFEATURE_systemtrayicon=OFF
  -DFEATURE_sessionmanager=OFF
  -DFEATURE_undocommand=OFF
  -DFEATURE_undostack=OFF
  -DFEATURE_undogroup=OFF
  -DFEATURE_filesystemmodel=OFF
  -DFEATURE_mimetype=OFF
  -DFEATURE_sharedmemory=OFF
  -DFEATURE_systemsemaphore=OFF
  -DFEATURE_filesystemwatcher=OFF
  -DFEATURE_jalalicalendar=OFF
  -DFEATURE_islamiccivilcalendar=OFF
  -DFEATURE_hijricalendar=OFF
  -DFEATURE_proxymodel=OFF
  -DFEATURE_sortfilterproxymodel=OFF
  -DFEATURE_identityproxymodel=OFF
  -DFEATURE_transposeproxymodel=OFF
  -DFEATURE_concatenatetablesproxymodel=OFF
  -DFEATURE_stringlistmodel=OFF
)
compiler=$(x86_64-w64-mingw32-g++-posix --version | head -n1)
# The key: the source, the compiler, the options and which files are compiled as one unit
# (cmake/QtWindowsUnityBuild.cmake). The toolchain file only names the compiler and where
# to look, so its comments may change without a rebuild.
unity_sha256=$(sha256sum "$unity" | cut -d' ' -f1)
key=$(printf '%s\n' "$source_package $source_version" "$compiler" "${options[@]}" "unity $unity_sha256" | sha256sum | cut -c1-12)
prefix=$cache_root/qt-$qt_version-mingw64-$key
stamp=$prefix/soruveka-qt.stamp

if [ -f "$stamp" ]; then
  echo "$prefix"
  exit 0
fi
# --cached: only tell whether the build is there (status 1 when it is not).
[ "${1:-}" != --cached ] || exit 1

mkdir -p "$cache_root"
# One build per cache at a time; a second caller waits for the first and then reuses it.
exec 9>"$cache_root/.qt-build.lock"
flock 9
if [ -f "$stamp" ]; then
  echo "$prefix"
  exit 0
fi

work=$(mktemp -d "$cache_root/.qt-build.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "Building Qt $qt_version for Windows in $work (${jobs} jobs); it lands in $prefix" >&2

# --- the source, through a private deb-src list ---------------------------------------
apt_dir=$work/apt
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
: >"$apt_dir/sources.list"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  sed -nE 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' "$f" >>"$apt_dir/sources.list"
done
apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o Debug::NoLocking=1
  -o Acquire::Retries=3
  -o Acquire::http::Timeout=60
  -o Acquire::https::Timeout=60
)
# Root's downloads are otherwise handed to the _apt user, which cannot enter the private folder.
[ "$(id -u)" -ne 0 ] || apt_options+=(-o APT::Sandbox::User=root)
timeout 600 apt-get "${apt_options[@]}" -q update >&2
mkdir -p "$work/src"
(cd "$work/src" && timeout 1800 apt-get "${apt_options[@]}" -q source "$source_package=$source_version" >&2)
src=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$source_package-*" | head -n1)
[ -n "$src" ] || { echo "build-qt-windows: no unpacked source in $work/src" >&2; exit 1; }
dsc=$(find "$work/src" -maxdepth 1 -name '*.dsc' | head -n1)
dsc_sha256=$(sha256sum "$dsc" | cut -d' ' -f1)

# --- configure, build and install -------------------------------------------------------
cmake -S "$src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_INSTALL_PREFIX="$work/install" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
  -DCMAKE_PROJECT_INCLUDE="$unity" \
  "${options[@]}" >&2
cmake --build "$work/build" -j "$jobs" >&2
cmake --install "$work/build" >&2

{
  echo "source: $source_package $source_version ($(basename "$dsc") sha256 $dsc_sha256)"
  echo "compiler: $compiler"
  echo "toolchain: $(sha256sum "$toolchain" | cut -d' ' -f1)"
  echo "options: ${options[*]}"
  echo "unity build: $unity_sha256"
  echo "built: $(date -u +%Y-%m-%dT%H:%M:%SZ)"
} >"$work/install/soruveka-qt.stamp"
rm -rf "$prefix"
mv -T "$work/install" "$prefix"
echo "$prefix"
