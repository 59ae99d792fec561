#!/usr/bin/env bash
# Builds Qt for 64-bit Windows (Core, Gui, Widgets, Sql with SQLite, Test, the windows and offscreen platform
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
# Debian's +dfsg Qt source has no copy of SQLite, so Qt's SQLite driver is built against
# Debian's own sqlite3 source of the host's version: its amalgamation made on the host
# (tclsh), cross-compiled as a static library that the driver plugin takes in whole.
sqlite_package=$(dpkg-query -W -f='${source:Package}' libsqlite3-dev)
sqlite_version=$(dpkg-query -W -f='${source:Version}' libsqlite3-dev)
qt_version=${source_version%%[+-]*}
host_cmake_dir=$(dirname "$(dirname "$(dpkg-query -L qt6-base-dev | grep -m1 '/cmake/Qt6/Qt6Config.cmake$')")")
jobs=${SORUVEKA_QT_JOBS:-$(nproc)}
cache_root=${SORUVEKA_QT_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/soruveka}

# What is built, and what is left out, is data: cmake/QtWindowsFeatures.cmake, the
# initial cache of Qt's configure (it says why each part is in or out).
features=$repo/cmake/QtWindowsFeatures.cmake
compiler=$(x86_64-w64-mingw32-g++-posix --version | head -n1)
# SQLite as Qt's own copy would be built: threadsafe, no extension loading, with the
# column metadata the driver asks for.
sqlite_flags=(-O2 -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_ENABLE_COLUMN_METADATA)
# The key: the source, the compiler, the options and which files are compiled as one unit
# (cmake/QtWindowsUnityBuild.cmake). The toolchain file only names the compiler and where
# to look, so its comments may change without a rebuild.
unity_sha256=$(sha256sum "$unity" | cut -d' ' -f1)
features_sha256=$(sha256sum "$features" | cut -d' ' -f1)
key=$(printf '%s\n' "$source_package $source_version" "$compiler" "sqlite $sqlite_package $sqlite_version" "sqlite flags ${sqlite_flags[*]}" "features $features_sha256" "unity $unity_sha256" | sha256sum | cut -c1-12)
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
dsc=$(find "$work/src" -maxdepth 1 -name "${source_package}_*.dsc" | head -n1)
dsc_sha256=$(sha256sum "$dsc" | cut -d' ' -f1)

# --- SQLite: amalgamation on the host, static library for Windows ------------------------
mkdir -p "$work/sqlite-src"
(cd "$work/sqlite-src" && timeout 1800 apt-get "${apt_options[@]}" -q source "$sqlite_package=$sqlite_version" >&2)
sqlite_src=$(find "$work/sqlite-src" -mindepth 1 -maxdepth 1 -type d -name "$sqlite_package-*" | head -n1)
[ -n "$sqlite_src" ] || { echo "build-qt-windows: no unpacked SQLite source in $work/sqlite-src" >&2; exit 1; }
sqlite_dsc=$(find "$work/sqlite-src" -maxdepth 1 -name "${sqlite_package}_*.dsc" | head -n1)
mkdir -p "$work/sqlite-amalgamation" "$work/sqlite/include" "$work/sqlite/lib"
(cd "$work/sqlite-amalgamation" && "$sqlite_src/configure" --disable-tcl >&2 && make sqlite3.c >&2)
cp "$work/sqlite-amalgamation/sqlite3.h" "$work/sqlite-amalgamation/sqlite3ext.h" "$work/sqlite/include/" 2>/dev/null ||
  cp "$work/sqlite-amalgamation/sqlite3.h" "$work/sqlite/include/"
x86_64-w64-mingw32-gcc-posix "${sqlite_flags[@]}" -c "$work/sqlite-amalgamation/sqlite3.c" -o "$work/sqlite/sqlite3.o"
x86_64-w64-mingw32-ar rcs "$work/sqlite/lib/libsqlite3.a" "$work/sqlite/sqlite3.o"

# --- configure, build and install -------------------------------------------------------
cmake -S "$src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_INSTALL_PREFIX="$work/install" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
  -DCMAKE_PROJECT_INCLUDE="$unity" \
  -DSQLite3_INCLUDE_DIR="$work/sqlite/include" -DSQLite3_LIBRARY="$work/sqlite/lib/libsqlite3.a" \
  -C "$features" >&2
cmake --build "$work/build" -j "$jobs" >&2
cmake --install "$work/build" >&2

{
  echo "source: $source_package $source_version ($(basename "$dsc") sha256 $dsc_sha256)"
  echo "sqlite: $sqlite_package $sqlite_version ($(basename "$sqlite_dsc") sha256 $(sha256sum "$sqlite_dsc" | cut -d' ' -f1)), ${sqlite_flags[*]}"
  echo "compiler: $compiler"
  echo "toolchain: $(sha256sum "$toolchain" | cut -d' ' -f1)"
  echo "features: $features_sha256"
  echo "unity build: $unity_sha256"
  echo "built: $(date -u +%Y-%m-%dT%H:%M:%SZ)"
} >"$work/install/soruveka-qt.stamp"
rm -rf "$prefix"
mv -T "$work/install" "$prefix"
echo "$prefix"
