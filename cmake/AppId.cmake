# The desktop entry's id: names the .desktop and metainfo files and the icon, is what
# the program hands to QGuiApplication::setDesktopFileName, and is how an installed
# copy recognises its install tree (share/applications/<id>.desktop).
set(SORUVEKA_APP_ID "io.github.soruveka.soruveka")
