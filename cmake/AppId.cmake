# The desktop entry's id: names the .desktop and metainfo files and the icon, is what
# the program hands to QGuiApplication::setDesktopFileName, and is how an installed
# copy recognises its install tree (share/applications/<id>.desktop).
set(SORUVEKA_APP_ID "io.github.soruveka.soruveka")

# The names the Windows release shows: the executable's version sheet, the Start-menu
# entry and the installed programs list.
set(SORUVEKA_DISPLAY_NAME "ぽるかな")
set(SORUVEKA_VENDOR "Soruveka developers")
set(SORUVEKA_COPYRIGHT "© 2026 Soruveka developers")

# A running copy's mark on Windows: the named mutex "Local\<prefix><user's SID>", which
# the program holds for its life (base/SingleInstance_win.cpp) and by which the
# installer finds a running copy of the user who runs it.
set(SORUVEKA_INSTANCE_MUTEX_PREFIX "soruveka-")
