#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian (any error or warning fails),
# installs it on this machine with apt, checks what it put in place, runs the installed
# program as an ordinary user on a private X server (tests/e2e/test_deb_installed.py)
# and removes the package again, also when a check fails. Every command is bounded.
#
#   bash scripts/test-deb.sh          needs root or sudo; Debian 12
set -euo pipefail
cd "$(dirname "$0")/.."

# The desktop entry's id, as cmake/AppId.cmake defines it.
app_id=$(sed -n 's/^set(SORUVEKA_APP_ID "\(.*\)")$/\1/p' cmake/AppId.cmake)
test -n "$app_id"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

echo "-- set up"
timeout 1800 bash scripts/setup.sh

# The package is installed system-wide: two round trips on one machine (two clones' test
# runs) take turns, the second waiting up to half an hour.
exec 8>/tmp/soruveka-deb.lock
flock -w 1800 8

echo "-- build and package"
build=build/deb  # the deb preset's folder
timeout 600 cmake --preset deb >/dev/null
timeout 1800 cmake --build --preset deb
rm -f "$build"/soruveka_*.deb
(cd "$build" && timeout 600 cpack -G DEB >/dev/null)
deb=$(readlink -f "$build"/soruveka_*.deb)
echo "package: $deb"
timeout 60 dpkg-deb -f "$deb" Package Version Depends

echo "-- check the package with lintian (the pedantic checks too: no error and no warning)"
lintian_log=$(mktemp)
lintian_status=0
timeout 600 lintian --pedantic --display-info --fail-on error,warning "$deb" >"$lintian_log" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$lintian_log" || true
rm -f "$lintian_log"
test "$lintian_status" -eq 0
echo "lintian: no errors or warnings"

echo "-- install the package"
if timeout 60 dpkg-query -W -f='${Status}' soruveka 2>/dev/null | grep -q 'install ok installed'; then
    echo "FAIL: a soruveka package is installed already; remove it first (apt-get remove soruveka)" >&2
    exit 1
fi
trap 'DEBIAN_FRONTEND=noninteractive timeout 600 $sudo apt-get purge -y -q soruveka >/dev/null && echo "package removed" || echo "FAIL: the package could not be removed" >&2' EXIT
DEBIAN_FRONTEND=noninteractive timeout 600 $sudo apt-get install -y -q --no-install-recommends "$deb" >/dev/null

echo "-- check what the package put in place"
test -x /usr/bin/soruveka
for f in /usr/share/applications/$app_id.desktop /usr/share/metainfo/$app_id.metainfo.xml \
         /usr/share/icons/hicolor/{16x16,32x32,48x48,256x256}/apps/$app_id.png; do
    test -f "$f"
done
timeout 60 desktop-file-validate /usr/share/applications/$app_id.desktop
timeout 60 appstreamcli validate --no-net /usr/share/metainfo/$app_id.metainfo.xml >/dev/null
LC_ALL=C.UTF-8 MANWIDTH=80 timeout 30 man soruveka 2>&1 | tr -s ' \n' '  ' | grep -q 'graphical display'

echo "-- the installed program as an ordinary user"
SORUVEKA_DEB=$deb timeout 300 /usr/bin/python3 tests/e2e/run.py tests/e2e/test_deb_installed.py
echo "PASS"
