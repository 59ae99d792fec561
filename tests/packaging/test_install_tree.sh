#!/usr/bin/env bash
# `cmake --install` and the Debian package put the program, its desktop entry,
# its AppStream metainfo and its icon at four sizes in place; the validators
# accept both files, both named by the id the program announces; the
# package depends on the Qt runtime, the platform plugin and the two fonts.
set -euo pipefail
: "${SORUVEKA_SOURCE_DIR:?}" "${SORUVEKA_BINARY_DIR:?}" "${SORUVEKA_APP_ID:?}" "${SORUVEKA_EXE:?}"
for tool in desktop-file-validate appstreamcli file dpkg-deb cpack; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing" >&2; exit 77; }
done

fail() { echo "FAIL: $*" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# The id the build gives the program (for QGuiApplication::setDesktopFileName and to
# recognise its install tree, from CMake); the executable must carry it.
id=$SORUVEKA_APP_ID
if command -v strings >/dev/null; then
    strings -el "$SORUVEKA_EXE" | grep -qx "$id" || fail "the executable does not carry the id $id"
fi

check_tree() {  # <root> <prefix within the root>
    local root=$1 share=$1$2/share
    [ -x "$root$2/bin/soruveka" ] || fail "no executable in $root$2/bin"
    local desktop=$share/applications/$id.desktop metainfo=$share/metainfo/$id.metainfo.xml
    [ -f "$desktop" ] || fail "no $desktop"
    [ -f "$metainfo" ] || fail "no $metainfo"
    desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
    appstreamcli validate --no-net "$metainfo" >"$WORK/as.log" 2>&1 || { cat "$WORK/as.log"; fail "appstreamcli validate $metainfo"; }
    grep -qx "Exec=soruveka" "$desktop" || fail "Exec is not the installed program"
    grep -qx "Icon=$id" "$desktop" || fail "Icon is not $id"
    grep -qx "Name\[ja\]=ぽるかな" "$desktop" || fail "no Japanese name"
    grep -q "^Name=[A-Za-z]" "$desktop" || fail "no English name"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "metainfo launches another entry"
    for size in 16 32 48 256; do
        local icon=$share/icons/hicolor/${size}x${size}/apps/$id.png
        [ -f "$icon" ] || fail "no icon $icon"
        file -b "$icon" | grep -q "PNG image data, $size x $size," || fail "$icon is not a $size px PNG: $(file -b "$icon")"
    done
}

cmake --install "$SORUVEKA_BINARY_DIR" --prefix "$WORK/prefix" >/dev/null
check_tree "$WORK/prefix" ""
echo "install tree passed"

(cd "$WORK" && cpack --config "$SORUVEKA_BINARY_DIR/CPackConfig.cmake" -G DEB -B "$WORK/deb" >/dev/null)
deb=$(ls "$WORK"/deb/soruveka_*.deb)
mkdir "$WORK/unpacked"
dpkg-deb -x "$deb" "$WORK/unpacked"
check_tree "$WORK/unpacked" /usr
depends=$(dpkg-deb -f "$deb" Depends)
for pkg in libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins fonts-ipafont-gothic fonts-liberation; do
    grep -Eq "(^|, )$pkg( |,|$)" <<<"$depends" || fail "the package does not depend on $pkg: $depends"
done
echo "package passed: $(basename "$deb"), Depends: $depends"
