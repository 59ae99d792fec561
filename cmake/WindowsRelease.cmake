# The Windows release. `cmake --install` of a Windows build fills a folder that runs as it
# is, from any place, on 64-bit Windows 10 and later; scripts/build-windows.sh packs that
# folder into the portable zip and, with packaging/windows/soruveka.nsi, into the installer.
#
#   soruveka.exe
#   Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll, and the MinGW runtime they and the program
#     load (libstdc++-6, libgcc_s_seh-1, libwinpthread-1, libssp-0)
#   plugins/platforms/qwindows.dll         the windows platform
#   plugins/styles/qwindowsvistastyle.dll  the native style
#   translations/qtbase_ja.qm              Qt's own texts in Japanese
#   qt.conf                                tells Qt that all of this lies beside the executable
#
# Nothing else: no profile (a portable copy makes Loto.dat beside itself at its first save),
# and no marker of an installed copy (the installer writes that, see soruveka.nsi).

set(SORUVEKA_WINDOWS_PLUGIN_TARGETS Qt6::QWindowsIntegrationPlugin Qt6::QWindowsVistaStylePlugin)
set(SORUVEKA_WINDOWS_PLUGIN_FOLDERS platforms styles)

install(TARGETS soruveka RUNTIME DESTINATION .)
set(_modules soruveka.exe)
foreach(_target _folder IN ZIP_LISTS SORUVEKA_WINDOWS_PLUGIN_TARGETS SORUVEKA_WINDOWS_PLUGIN_FOLDERS)
  if(NOT TARGET ${_target})
    message(FATAL_ERROR "Qt for Windows lacks the plugin ${_target}")
  endif()
  install(FILES $<TARGET_FILE:${_target}> DESTINATION plugins/${_folder})
  list(APPEND _modules plugins/${_folder}/$<TARGET_FILE_NAME:${_target}>)
endforeach()

# The .qm files do not depend on the platform: the host's Qt has the same version.
find_file(SORUVEKA_QT_JA_QM qtbase_ja.qm
  PATHS ${QT_HOST_PATH}/share/qt6/translations /usr/share/qt6/translations
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT SORUVEKA_QT_JA_QM)
  message(FATAL_ERROR "qtbase_ja.qm is missing (Debian: qt6-translations-l10n)")
endif()
install(FILES ${SORUVEKA_QT_JA_QM} DESTINATION translations)

file(WRITE ${PROJECT_BINARY_DIR}/qt.conf "[Paths]\nPrefix = .\nPlugins = plugins\nTranslations = translations\n")
install(FILES ${PROJECT_BINARY_DIR}/qt.conf DESTINATION .)

install(CODE "
  set(SORUVEKA_DEPLOY_ROOT \"\${CMAKE_INSTALL_PREFIX}\")
  set(SORUVEKA_DEPLOY_MODULES \"${_modules}\")
  set(SORUVEKA_DEPLOY_SEARCH \"${SORUVEKA_WINDOWS_DLL_DIRS}\")
  set(SORUVEKA_DEPLOY_SYSTEM \"${SORUVEKA_WINDOWS_SYSTEM_LIBS}\")
  set(SORUVEKA_DEPLOY_OBJDUMP \"${CMAKE_OBJDUMP}\")
  set(SORUVEKA_DEPLOY_STRIP \"${CMAKE_STRIP}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/WindowsRuntimeDlls.cmake\")")
