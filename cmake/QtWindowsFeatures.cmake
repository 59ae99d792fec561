# Qt for 64-bit Windows as the program and its Qt Test programs need it, and no more: a
# fresh 2-core CI machine builds all of it (about 4,400 CPU-seconds with everything on).
# Read by scripts/build-qt-windows.sh as CMake's initial cache (cmake -C); its contents
# are part of the cache key, so any change here builds Qt anew.
#
# Kept: Core, Gui, Widgets, Sql with its SQLite driver (the run history), and Test; the
# windows platform plugin (with UI Automation: the program has a screen-reader
# interface), the windowsvista style plugin, and the offscreen platform plugin, on which
# the Qt Test programs run under Wine; Fusion and Windows styles (the offscreen platform
# asks for Fusion); PNG, pictures, the clipboard, drag and drop, input methods, shortcuts,
# processes, time zones, translations and settings (qt.conf). A shared release build;
# zlib, PCRE2, HarfBuzz, FreeType and libpng from Qt's own copies (nothing of the host's
# may leak in); SQLite, which the +dfsg source lacks, from Debian's sqlite3 source,
# cross-built by scripts/build-qt-windows.sh and linked into the driver. Qt's Japanese texts are not built here: they are platform-neutral,
# and the Windows build takes the host's qtbase_ja.qm (cmake/WindowsRuntime.cmake).
set(CMAKE_BUILD_TYPE Release CACHE STRING "")
set(BUILD_SHARED_LIBS ON CACHE BOOL "")
set(QT_BUILD_EXAMPLES OFF CACHE BOOL "")
set(QT_BUILD_TESTS OFF CACHE BOOL "")
set(QT_BUILD_BENCHMARKS OFF CACHE BOOL "")
set(FEATURE_system_zlib OFF CACHE BOOL "")
set(FEATURE_system_pcre2 OFF CACHE BOOL "")
set(FEATURE_system_harfbuzz OFF CACHE BOOL "")
set(FEATURE_system_freetype OFF CACHE BOOL "")
set(FEATURE_system_png OFF CACHE BOOL "")
set(FEATURE_system_doubleconversion OFF CACHE BOOL "")
set(FEATURE_system_md4c OFF CACHE BOOL "")
set(FEATURE_system_sqlite ON CACHE BOOL "")
# The +dfsg source lacks the Wintab headers.
set(FEATURE_tabletevent OFF CACHE BOOL "")
# The history is an SQLite file; no other database driver is built.
set(FEATURE_sql ON CACHE BOOL "")
set(FEATURE_sql_sqlite ON CACHE BOOL "")
set(FEATURE_sql_odbc OFF CACHE BOOL "")
set(FEATURE_sql_psql OFF CACHE BOOL "")
set(FEATURE_sql_mysql OFF CACHE BOOL "")
set(FEATURE_sql_oci OFF CACHE BOOL "")
set(FEATURE_sql_db2 OFF CACHE BOOL "")
set(FEATURE_sql_ibase OFF CACHE BOOL "")
# Modules the program does not use. OpenGL stays: the windows platform plugin of 6.4
# does not compile without it (it loads opengl32.dll only when asked to).
set(FEATURE_network OFF CACHE BOOL "")
set(FEATURE_dbus OFF CACHE BOOL "")
set(FEATURE_vulkan OFF CACHE BOOL "")
set(FEATURE_printsupport OFF CACHE BOOL "")
set(FEATURE_xml OFF CACHE BOOL "")
set(FEATURE_concurrent OFF CACHE BOOL "")
# The direct2d platform plugin: a second copy of the windows one, an eighth of the
# whole build. Direct 2D itself stays for DirectWrite text in Gui.
set(FEATURE_direct2d1_1 OFF CACHE BOOL "")
# Image formats and plugins nobody loads: the program's images are PNG and a QPicture.
set(FEATURE_jpeg OFF CACHE BOOL "")
set(FEATURE_gif OFF CACHE BOOL "")
set(FEATURE_ico OFF CACHE BOOL "")
set(FEATURE_movie OFF CACHE BOOL "")
set(FEATURE_pdf OFF CACHE BOOL "")
# The file dialog (the history's CSV export and import) and the date field (a draw's
# date) are on; what the file dialog needs (the file system model and its watcher,
# the proxy models, the splitter and the completer) stays at Qt's default.
set(FEATURE_filedialog ON CACHE BOOL "")
set(FEATURE_datetimeedit ON CACHE BOOL "")
set(FEATURE_calendarwidget ON CACHE BOOL "")
# Widgets the program does not show: the graphics view, style sheets, the column view
# and the item widgets, the standard dialogs other than the message box and the file
# dialog, and most of the rest of the widget set. Kept: main window, menu bar, menus and
# context menus, labels, push, radio and check buttons, group boxes, line edits, plain
# text edits with their scroll bars (which need the slider), tool buttons and tool bars
# (QMainWindow and QMenuBar need them), dialogs, the message box, tooltips and the menu
# effects, the table view and its header (the history); and what the windowsvista style
# of 6.4 does not compile without: the list, tree and table views, the combo box, the
# spin box, tab bars and tab widgets, and the input dialog.
set(FEATURE_style_stylesheet OFF CACHE BOOL "")
set(FEATURE_graphicsview OFF CACHE BOOL "")
set(FEATURE_graphicseffect OFF CACHE BOOL "")
set(FEATURE_columnview OFF CACHE BOOL "")
set(FEATURE_listwidget OFF CACHE BOOL "")
set(FEATURE_treewidget OFF CACHE BOOL "")
set(FEATURE_tablewidget OFF CACHE BOOL "")
set(FEATURE_fontcombobox OFF CACHE BOOL "")
set(FEATURE_datawidgetmapper OFF CACHE BOOL "")
set(FEATURE_undoview OFF CACHE BOOL "")
set(FEATURE_commandlinkbutton OFF CACHE BOOL "")
set(FEATURE_textbrowser OFF CACHE BOOL "")
set(FEATURE_splashscreen OFF CACHE BOOL "")
set(FEATURE_formlayout OFF CACHE BOOL "")
set(FEATURE_lcdnumber OFF CACHE BOOL "")
set(FEATURE_toolbox OFF CACHE BOOL "")
set(FEATURE_dockwidget OFF CACHE BOOL "")
set(FEATURE_mdiarea OFF CACHE BOOL "")
set(FEATURE_statusbar OFF CACHE BOOL "")
set(FEATURE_statustip OFF CACHE BOOL "")
set(FEATURE_progressbar OFF CACHE BOOL "")
set(FEATURE_dial OFF CACHE BOOL "")
set(FEATURE_scroller OFF CACHE BOOL "")
set(FEATURE_syntaxhighlighter OFF CACHE BOOL "")
set(FEATURE_keysequenceedit OFF CACHE BOOL "")
set(FEATURE_sizegrip OFF CACHE BOOL "")
set(FEATURE_rubberband OFF CACHE BOOL "")
set(FEATURE_colordialog OFF CACHE BOOL "")
set(FEATURE_fontdialog OFF CACHE BOOL "")
set(FEATURE_progressdialog OFF CACHE BOOL "")
set(FEATURE_errormessage OFF CACHE BOOL "")
set(FEATURE_wizard OFF CACHE BOOL "")
set(FEATURE_whatsthis OFF CACHE BOOL "")
# Gui and Core parts that nothing of ours uses: Markdown and ODF text, the tray icon,
# session management, undo, the MIME database, shared memory and the non-Gregorian
# calendars.
set(FEATURE_textmarkdownreader OFF CACHE BOOL "")
set(FEATURE_textmarkdownwriter OFF CACHE BOOL "")
set(FEATURE_textodfwriter OFF CACHE BOOL "")
set(FEATURE_systemtrayicon OFF CACHE BOOL "")
set(FEATURE_sessionmanager OFF CACHE BOOL "")
set(FEATURE_undocommand OFF CACHE BOOL "")
set(FEATURE_undostack OFF CACHE BOOL "")
set(FEATURE_undogroup OFF CACHE BOOL "")
set(FEATURE_mimetype OFF CACHE BOOL "")
set(FEATURE_sharedmemory OFF CACHE BOOL "")
set(FEATURE_systemsemaphore OFF CACHE BOOL "")
set(FEATURE_jalalicalendar OFF CACHE BOOL "")
set(FEATURE_islamiccivilcalendar OFF CACHE BOOL "")
set(FEATURE_hijricalendar OFF CACHE BOOL "")
set(FEATURE_transposeproxymodel OFF CACHE BOOL "")
set(FEATURE_concatenatetablesproxymodel OFF CACHE BOOL "")
