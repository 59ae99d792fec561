#!/usr/bin/env bash
# `cmake --install` and the Debian package put the program, its desktop entry,
# its AppStream metainfo, its icon at four sizes, its manual page and the
# package's changelog and copyright in place; the validators accept the files,
# the desktop entry and metainfo both named by the id the program announces; the
# program is built hardened (PIE, immediate binding, read-only relocations, stack
# protector, checked buffer functions) and the package's copy is stripped; the
# package depends on the Qt runtime, the platform plugin, Qt's translations and
# the two fonts.
set -euo pipefail
: "${SORUVEKA_SOURCE_DIR:?}" "${SORUVEKA_BINARY_DIR:?}" "${SORUVEKA_APP_ID:?}" "${SORUVEKA_EXE:?}"
for tool in desktop-file-validate appstreamcli file dpkg-deb cpack readelf gzip; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing" >&2; exit 77; }
done

fail() { echo "FAIL: $*" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# The id the build gives the program (for QGuiApplication::setDesktopFileName and to
# recognise its install tree, from CMake); the executable must carry it.
id=$SORUVEKA_APP_ID
if command -v strings >/dev/null; then
    # grep reads to the end (no -q): stopping at the first match would end strings by
    # SIGPIPE, which pipefail counts as a failure.
    strings -el "$SORUVEKA_EXE" | grep -x "$id" >/dev/null || fail "the executable does not carry the id $id"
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
    local manual=$share/man/man1/soruveka.1.gz doc=$share/doc/soruveka
    timeout 30 gzip -t "$manual" 2>/dev/null || fail "no compressed manual page $manual"
    local page changelog
    page=$(timeout 30 gzip -dc "$manual")
    grep -q '^\.TH SORUVEKA 1 ' <<<"$page" || fail "$manual is not the program's manual page"
    if command -v man >/dev/null; then
        LC_ALL=C.UTF-8 MANWIDTH=80 timeout 30 man --warnings -E UTF-8 -l "$manual" 2>"$WORK/man.log" >/dev/null ||
            fail "man cannot show $manual"
        [ ! -s "$WORK/man.log" ] || { cat "$WORK/man.log"; fail "the manual page has errors"; }
    fi
    changelog=$(timeout 30 gzip -dc "$doc/changelog.gz" 2>/dev/null) || fail "no changelog in $doc"
    grep -Eq '^soruveka \([0-9.]+\) ' <<<"$changelog" || fail "no changelog in $doc"
    grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$doc/copyright" ||
        fail "no copyright file in $doc"
    check_hardened "$root$2/bin/soruveka"
}

check_hardened() {  # <executable>
    local exe=$1 header dynamic segments symbols
    # Read whole before grep -q, which would end readelf early (pipefail).
    header=$(timeout 30 readelf -hW "$exe") dynamic=$(timeout 30 readelf -dW "$exe") segments=$(timeout 30 readelf -lW "$exe")
    symbols=$(timeout 30 readelf --dyn-syms -W "$exe")
    grep -q 'Type: *DYN' <<<"$header" || fail "$exe is not position-independent"
    grep -Eq 'FLAGS.*(BIND_NOW| NOW)' <<<"$dynamic" || fail "$exe does not bind at once (-z now)"
    grep -q GNU_RELRO <<<"$segments" || fail "$exe has no read-only relocations (-z relro)"
    grep -q '__stack_chk_fail' <<<"$symbols" || fail "$exe has no stack protector"
    if [ "${SORUVEKA_EXPECT_FORTIFY:-1}" = 1 ]; then
        grep -Eq '__[a-z]+_chk@' <<<"$symbols" || fail "$exe uses no checked buffer functions (_FORTIFY_SOURCE)"
    fi
}

cmake --install "$SORUVEKA_BINARY_DIR" --prefix "$WORK/prefix" >/dev/null
check_tree "$WORK/prefix" ""
echo "install tree passed"

(cd "$WORK" && cpack --config "$SORUVEKA_BINARY_DIR/CPackConfig.cmake" -G DEB -B "$WORK/deb" >/dev/null)
deb=$(ls "$WORK"/deb/soruveka_*.deb)
mkdir "$WORK/unpacked"
dpkg-deb -x "$deb" "$WORK/unpacked"
check_tree "$WORK/unpacked" /usr
sections=$(timeout 30 readelf -SW "$WORK/unpacked/usr/bin/soruveka")
! grep -Eq ' \.(symtab|comment|debug_[a-z]+) ' <<<"$sections" || fail "the packaged program is not stripped"
depends=$(dpkg-deb -f "$deb" Depends)
for pkg in libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins qt6-translations-l10n fonts-ipafont-gothic fonts-liberation; do
    grep -Eq "(^|, )$pkg( |,|$)" <<<"$depends" || fail "the package does not depend on $pkg: $depends"
done
echo "package passed: $(basename "$deb"), Depends: $depends"
