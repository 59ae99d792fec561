# The Windows release. `cmake --install` of a Windows build fills a folder that runs as it
# is, from any place, on 64-bit Windows 10 and later; scripts/build-windows.sh packs that
# folder into the portable zip and, with packaging/windows/soruveka.nsi, into the installer.
#
#   soruveka.exe
#   Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6Sql.dll, and the MinGW runtime they and the program
#     load (libstdc++-6, libgcc_s_seh-1, libwinpthread-1, libssp-0)
#   plugins/platforms/qwindows.dll         the windows platform
#   plugins/styles/qwindowsvistastyle.dll  the native style
#   plugins/sqldrivers/qsqlite.dll         the history's database (SQLite built in)
#   translations/qtbase_ja.qm              Qt's own texts in Japanese
#   qt.conf                                tells Qt that all of this lies beside the executable
#
# Nothing else: no profile (a portable copy makes Loto.dat beside itself at its first save),
# and no marker of an installed copy (the installer writes that, see soruveka.nsi).

set(SORUVEKA_WINDOWS_PLUGIN_TARGETS Qt6::QWindowsIntegrationPlugin Qt6::QWindowsVistaStylePlugin Qt6::QSQLiteDriverPlugin)
set(SORUVEKA_WINDOWS_PLUGIN_FOLDERS platforms styles sqldrivers)

install(TARGETS soruveka RUNTIME DESTINATION .)
set(_modules soruveka.exe)
foreach(_target _folder IN ZIP_LISTS SORUVEKA_WINDOWS_PLUGIN_TARGETS SORUVEKA_WINDOWS_PLUGIN_FOLDERS)
  if(NOT TARGET ${_target})
    message(FATAL_ERROR "Qt for Windows lacks the plugin ${_target}")
  endif()
  install(FILES $<TARGET_FILE:${_target}> DESTINATION plugins/${_folder})
  list(APPEND _modules plugins/${_folder}/$<TARGET_FILE_NAME:${_target}>)
endforeach()

install(FILES ${SORUVEKA_QT_JA_QM} DESTINATION translations)

file(WRITE ${PROJECT_BINARY_DIR}/release/qt.conf "[Paths]\nPrefix = .\nPlugins = plugins\nTranslations = translations\n")
install(FILES ${PROJECT_BINARY_DIR}/release/qt.conf DESTINATION .)

install(CODE "
  set(SORUVEKA_DEPLOY_ROOT \"\${CMAKE_INSTALL_PREFIX}\")
  set(SORUVEKA_DEPLOY_MODULES \"${_modules}\")
  set(SORUVEKA_DEPLOY_SEARCH \"${SORUVEKA_WINDOWS_DLL_DIRS}\")
  set(SORUVEKA_DEPLOY_SYSTEM \"${SORUVEKA_WINDOWS_SYSTEM_LIBS}\")
  set(SORUVEKA_DEPLOY_OBJDUMP \"${CMAKE_OBJDUMP}\")
  set(SORUVEKA_DEPLOY_STRIP \"${CMAKE_STRIP}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/WindowsRuntimeDlls.cmake\")")

# The release itself, made by every Windows build (the target windows_release, rebuilt
# when the executable or anything packed with it changes): `cmake --install` into the
# stage folder, which is also what the end-to-end tests run as the portable copy, then
#   dist/<name>.zip          the stage folder packed: the portable copy
#   dist/<name>-setup.exe    the installer (packaging/windows/soruveka.nsi)
set(SORUVEKA_WINDOWS_RELEASE_NAME soruveka-${PROJECT_VERSION}-windows-x64)
set(SORUVEKA_WINDOWS_STAGE ${PROJECT_BINARY_DIR}/release/stage/${SORUVEKA_WINDOWS_RELEASE_NAME})
set(SORUVEKA_WINDOWS_ZIP ${PROJECT_BINARY_DIR}/dist/${SORUVEKA_WINDOWS_RELEASE_NAME}.zip)
set(SORUVEKA_WINDOWS_INSTALLER ${PROJECT_BINARY_DIR}/dist/${SORUVEKA_WINDOWS_RELEASE_NAME}-setup.exe)
find_program(SORUVEKA_MAKENSIS makensis REQUIRED)
set(SORUVEKA_WINDOWS_INSTALLER_FILES ${PROJECT_BINARY_DIR}/release/installer-files.nsh)
set(_lists ${SORUVEKA_WINDOWS_INSTALLER_FILES})
set(_nsi ${PROJECT_SOURCE_DIR}/packaging/windows/soruveka.nsi)
set(_icon ${PROJECT_SOURCE_DIR}/assets/main/soruveka.ico)
add_custom_command(
  OUTPUT ${SORUVEKA_WINDOWS_ZIP} ${SORUVEKA_WINDOWS_INSTALLER}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PROJECT_BINARY_DIR}/release/stage ${PROJECT_BINARY_DIR}/dist
  COMMAND ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --prefix ${SORUVEKA_WINDOWS_STAGE} --strip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/dist
  COMMAND ${CMAKE_COMMAND} -E chdir ${PROJECT_BINARY_DIR}/release/stage
          ${CMAKE_COMMAND} -E tar cf ${SORUVEKA_WINDOWS_ZIP} --format=zip ${SORUVEKA_WINDOWS_RELEASE_NAME}
  COMMAND ${CMAKE_COMMAND} -DSTAGE=${SORUVEKA_WINDOWS_STAGE} -DMANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
          -DOUT=${_lists} -P ${PROJECT_SOURCE_DIR}/cmake/NsisFileLists.cmake
  COMMAND ${SORUVEKA_MAKENSIS} -V2 -INPUTCHARSET UTF8 -DVERSION=${PROJECT_VERSION}
          -DSTAGE=${SORUVEKA_WINDOWS_STAGE} -DFILES=${_lists} -DICON=${_icon}
          -DOUT_FILE=${SORUVEKA_WINDOWS_INSTALLER} ${_nsi}
  DEPENDS soruveka ${SORUVEKA_WINDOWS_PLUGIN_TARGETS} ${_nsi} ${_icon} ${SORUVEKA_QT_JA_QM}
          ${PROJECT_SOURCE_DIR}/cmake/NsisFileLists.cmake ${PROJECT_SOURCE_DIR}/cmake/WindowsRuntimeDlls.cmake
  COMMENT "Packing the Windows release into ${PROJECT_BINARY_DIR}/dist"
  VERBATIM)
add_custom_target(windows_release ALL DEPENDS ${SORUVEKA_WINDOWS_ZIP} ${SORUVEKA_WINDOWS_INSTALLER})
