# The Windows release. `cmake --install` of a Windows build fills a folder that runs as it
# is, from any place, on 64-bit Windows 10 and later; scripts/build-windows.sh packs that
# folder into the portable zip and, with packaging/windows/soruveka.nsi, into the installer.
#
#   soruveka.exe
#   soruveka.com                           the command line's face (program/console.cpp)
#   the DLLs it and the plugins load, and those these load in turn: Qt's (Qt6Core,
#     Qt6Gui, Qt6Widgets, ...) and the MinGW runtime (libstdc++-6, libgcc_s_seh-1,
#     libwinpthread-1, libssp-0)
#   plugins/<type>/<plugin>.dll            the Qt plugins below, each in its type's folder
#   translations/qtbase_ja.qm              Qt's own texts in Japanese
#   qt.conf                                tells Qt that all of this lies beside the executable
#
# Nothing else: no profile (a portable copy makes Loto.dat beside itself at its first save),
# and no marker of an installed copy (the installer writes that, see soruveka.nsi).

# The Qt libraries the program links, directly or through the project's libraries.
set(SORUVEKA_WINDOWS_QT_LIBRARIES "")
set(_seen "")
set(_queue soruveka)
while(_queue)
  list(POP_FRONT _queue _target)
  if(NOT TARGET "${_target}" OR _target IN_LIST _seen)
    continue()
  endif()
  list(APPEND _seen "${_target}")
  get_target_property(_type ${_target} TYPE)
  get_target_property(_imported ${_target} IMPORTED)
  if(_imported AND _type STREQUAL "SHARED_LIBRARY" AND _target MATCHES "^Qt6::")
    list(APPEND SORUVEKA_WINDOWS_QT_LIBRARIES ${_target})
  endif()
  set(_properties INTERFACE_LINK_LIBRARIES)
  if(NOT _imported)
    list(APPEND _properties LINK_LIBRARIES)
  endif()
  foreach(_property IN LISTS _properties)
    get_target_property(_links ${_target} ${_property})
    foreach(_link IN LISTS _links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _link "${_link}")
      if(TARGET "${_link}")
        list(APPEND _queue "${_link}")
      endif()
    endforeach()
  endforeach()
endwhile()

# The plugins Qt loads at run time, which no import table names: the windows platform and
# the native style, and, where the program links Qt Sql, the SQLite driver.
set(SORUVEKA_WINDOWS_PLUGIN_TARGETS Qt6::QWindowsIntegrationPlugin Qt6::QWindowsVistaStylePlugin)
if(Qt6::Sql IN_LIST SORUVEKA_WINDOWS_QT_LIBRARIES)
  list(APPEND SORUVEKA_WINDOWS_PLUGIN_TARGETS Qt6::QSQLiteDriverPlugin)
endif()

install(TARGETS soruveka soruveka_console RUNTIME DESTINATION .)
install(IMPORTED_RUNTIME_ARTIFACTS ${SORUVEKA_WINDOWS_QT_LIBRARIES} RUNTIME DESTINATION .)
set(_installed "")
set(_libraries "")
set(_modules "")
foreach(_target IN LISTS SORUVEKA_WINDOWS_QT_LIBRARIES)
  list(APPEND _installed "$<TARGET_FILE_NAME:${_target}>")
  list(APPEND _libraries "$<TARGET_FILE:${_target}>")
endforeach()
foreach(_target IN LISTS SORUVEKA_WINDOWS_PLUGIN_TARGETS)
  if(NOT TARGET ${_target})
    message(FATAL_ERROR "Qt for Windows lacks the plugin ${_target}")
  endif()
  get_target_property(_type ${_target} QT_PLUGIN_TYPE)
  install(IMPORTED_RUNTIME_ARTIFACTS ${_target} LIBRARY DESTINATION plugins/${_type})
  list(APPEND _installed "plugins/${_type}/$<TARGET_FILE_NAME:${_target}>")
  list(APPEND _modules "$<TARGET_FILE:${_target}>")
endforeach()
# The other DLLs: those that the executable, Qt's libraries and the plugins load, found
# in their import tables (a cross build has no windeployqt, and a DLL that is missing would
# only show on a Windows machine).
install(CODE "
  set(SORUVEKA_DEPLOY_EXECUTABLES \"$<TARGET_FILE:soruveka>;$<TARGET_FILE:soruveka_console>\")
  set(SORUVEKA_DEPLOY_MODULES \"${_modules}\")
  set(SORUVEKA_DEPLOY_LIBRARIES \"${_libraries}\")
  set(SORUVEKA_DEPLOY_INSTALLED \"${_installed}\")
  set(SORUVEKA_DEPLOY_SEARCH \"${SORUVEKA_WINDOWS_DLL_DIRS}\")
  set(SORUVEKA_DEPLOY_SYSTEM \"${SORUVEKA_WINDOWS_SYSTEM_LIBS}\")
  set(SORUVEKA_DEPLOY_OBJDUMP \"${CMAKE_OBJDUMP}\")
  set(SORUVEKA_DEPLOY_STRIP \"${CMAKE_STRIP}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/WindowsRuntimeDlls.cmake\")")

install(FILES ${SORUVEKA_QT_JA_QM} DESTINATION translations)

file(WRITE ${PROJECT_BINARY_DIR}/release/qt.conf "[Paths]\nPrefix = .\nPlugins = plugins\nTranslations = translations\n")
install(FILES ${PROJECT_BINARY_DIR}/release/qt.conf DESTINATION .)

# The release itself, made by every Windows build (the target windows_release, rebuilt
# when the executable or anything packed with it changes): `cmake --install` into the
# stage folder, which is also what the end-to-end tests run as the portable copy, every
# program and DLL in it signed when the build has a certificate (packaging/windows/sign.sh,
# which reads it from the environment at build time), then
#   dist/<name>.zip          the stage folder packed: the portable copy
#   dist/<name>-setup.exe    the installer (packaging/windows/soruveka.nsi), itself signed
#                            and writing a signed uninstaller, by the same script
# SORUVEKA_WINDOWS_ABOUT_URL, when set, is the program's web page, which the installed
# apps' list then links to; there is none by default.
set(SORUVEKA_WINDOWS_ABOUT_URL "" CACHE STRING "The program's web page, named in the installed apps' list (none when empty)")
set(SORUVEKA_WINDOWS_RELEASE_NAME soruveka-${PROJECT_VERSION}-windows-x64)
set(SORUVEKA_WINDOWS_STAGE ${PROJECT_BINARY_DIR}/release/stage/${SORUVEKA_WINDOWS_RELEASE_NAME})
set(SORUVEKA_WINDOWS_ZIP ${PROJECT_BINARY_DIR}/dist/${SORUVEKA_WINDOWS_RELEASE_NAME}.zip)
set(SORUVEKA_WINDOWS_INSTALLER ${PROJECT_BINARY_DIR}/dist/${SORUVEKA_WINDOWS_RELEASE_NAME}-setup.exe)
find_program(SORUVEKA_MAKENSIS makensis REQUIRED)
find_program(SORUVEKA_BASH bash REQUIRED)
set(SORUVEKA_WINDOWS_INSTALLER_FILES ${PROJECT_BINARY_DIR}/release/installer-files.nsh)
set(SORUVEKA_WINDOWS_FILE_LIST ${PROJECT_BINARY_DIR}/release/installed-files.txt)
# scripts/build-windows.sh writes here which certificate signs (never its password), so
# that a change of it packs the release again; "unsigned" until then.
set(SORUVEKA_WINDOWS_SIGNING_STAMP ${PROJECT_BINARY_DIR}/release/signing.txt)
if(NOT EXISTS ${SORUVEKA_WINDOWS_SIGNING_STAMP})
  file(WRITE ${SORUVEKA_WINDOWS_SIGNING_STAMP} "unsigned\n")
endif()
set(_lists ${SORUVEKA_WINDOWS_INSTALLER_FILES})
set(_nsi ${PROJECT_SOURCE_DIR}/packaging/windows/soruveka.nsi)
set(_sign ${PROJECT_SOURCE_DIR}/packaging/windows/sign.sh)
set(_before ${PROJECT_SOURCE_DIR}/packaging/windows/files-before-list.txt)
set(_icon ${PROJECT_SOURCE_DIR}/assets/main/soruveka.ico)
set(_nsis_defines "")
if(SORUVEKA_WINDOWS_ABOUT_URL)
  set(_nsis_defines -DABOUT_URL=${SORUVEKA_WINDOWS_ABOUT_URL})
endif()
# The running program's mutex, named where the program takes its name from.
if(DEFINED SORUVEKA_INSTANCE_MUTEX_PREFIX)
  list(APPEND _nsis_defines "-DRUNNING_MUTEX_PREFIX=Local\\${SORUVEKA_INSTANCE_MUTEX_PREFIX}")
endif()
add_custom_command(
  OUTPUT ${SORUVEKA_WINDOWS_ZIP} ${SORUVEKA_WINDOWS_INSTALLER}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PROJECT_BINARY_DIR}/release/stage ${PROJECT_BINARY_DIR}/dist
  COMMAND ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --prefix ${SORUVEKA_WINDOWS_STAGE} --strip
  COMMAND ${SORUVEKA_BASH} ${_sign} --tree ${SORUVEKA_WINDOWS_STAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/dist
  COMMAND ${CMAKE_COMMAND} -E chdir ${PROJECT_BINARY_DIR}/release/stage
          ${CMAKE_COMMAND} -E tar cf ${SORUVEKA_WINDOWS_ZIP} --format=zip ${SORUVEKA_WINDOWS_RELEASE_NAME}
  COMMAND ${CMAKE_COMMAND} -DSTAGE=${SORUVEKA_WINDOWS_STAGE} -DMANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
          -DBEFORE=${_before} -DOUT=${_lists} -DLIST=${SORUVEKA_WINDOWS_FILE_LIST}
          -P ${PROJECT_SOURCE_DIR}/cmake/NsisFileLists.cmake
  COMMAND ${SORUVEKA_MAKENSIS} -V2 -INPUTCHARSET UTF8 -DVERSION=${PROJECT_VERSION}
          -DSTAGE=${SORUVEKA_WINDOWS_STAGE} -DFILES=${_lists} -DICON=${_icon}
          "-DSIGN=${SORUVEKA_BASH} ${_sign}" ${_nsis_defines}
          -DOUT_FILE=${SORUVEKA_WINDOWS_INSTALLER} ${_nsi}
  DEPENDS soruveka soruveka_console ${SORUVEKA_WINDOWS_QT_LIBRARIES} ${SORUVEKA_WINDOWS_PLUGIN_TARGETS} ${_nsi} ${_sign}
          ${_before} ${_icon} ${SORUVEKA_QT_JA_QM} ${SORUVEKA_WINDOWS_SIGNING_STAMP}
          ${PROJECT_SOURCE_DIR}/cmake/NsisFileLists.cmake ${PROJECT_SOURCE_DIR}/cmake/WindowsRuntimeDlls.cmake
  COMMENT "Packing the Windows release into ${PROJECT_BINARY_DIR}/dist"
  VERBATIM)
add_custom_target(windows_release ALL DEPENDS ${SORUVEKA_WINDOWS_ZIP} ${SORUVEKA_WINDOWS_INSTALLER})
