# Installation into the usual Unix tree and the Debian package.
#
#   cmake --install build [--prefix /usr/local]     the executable, desktop entry,
#                                                    AppStream metainfo, icons, the
#                                                    manual page and the package's
#                                                    changelog and copyright
#   cpack --config build/CPackConfig.cmake -G DEB   soruveka_<version>_<arch>.deb
#
# An installed copy cannot write its own folder, so it keeps its profile in the
# per-user data folder (profile/ProfileLocation.h); a copy placed in a writable
# folder stays portable and keeps its profile beside itself.

include(GNUInstallDirs)

# Only system libraries are linked: no run path into the install tree.
set_target_properties(soruveka PROPERTIES INSTALL_RPATH "")
install(TARGETS soruveka RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (cpack, `cmake --install --strip`) drops the symbols and the
# compiler's notes, as Debian's packages do.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/soruveka\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${SORUVEKA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${SORUVEKA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the changelog are installed compressed, as Debian expects,
# without a time stamp in the compressed file.
find_program(SORUVEKA_GZIP gzip REQUIRED)
set(_doc ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})
set(_compressed ${PROJECT_BINARY_DIR}/packaging)
foreach(_name soruveka.1 changelog)
  add_custom_command(OUTPUT ${_compressed}/${_name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_compressed}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/${_name} ${_compressed}/${_name}
    COMMAND ${SORUVEKA_GZIP} -9nf ${_compressed}/${_name}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${_name}
    VERBATIM)
endforeach()
add_custom_target(soruveka_compressed_docs ALL DEPENDS ${_compressed}/soruveka.1.gz ${_compressed}/changelog.gz)
install(FILES ${_compressed}/soruveka.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${_compressed}/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${_doc})

# The main window's icon, painted at each size from its vector source.
foreach(_size 16 32 48 256)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/main/soruveka-${_size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps
          RENAME ${SORUVEKA_APP_ID}.png)
endforeach()

set(CPACK_PACKAGE_NAME "soruveka")
set(CPACK_PACKAGE_VENDOR "Soruveka developers")
set(CPACK_PACKAGE_CONTACT "Soruveka developers <soruveka@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Lottery number suggestions with a roulette (ぽるかな)")
# Lines of at most 80 characters, as the package tools show them.
set(CPACK_PACKAGE_DESCRIPTION
    "Runs an animated roulette over 31 numbered discs and suggests three sets of
five numbers for a lottery in which five of the numbers 1 to 31 are drawn,
mixing in the personal values of a profile, and shows the lucky number of the
day. The user interface is Japanese; a graphical display is needed.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not "games": Debian keeps the programs of that section in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")

# The Qt libraries come from dpkg-shlibdeps with the versions this build needs;
# without it they are named here. The platform plugin (xcb) and Qt's Japanese
# translation are loaded at run time and the two font packages give the Japanese
# and the Latin faces the windows ask for, so no tool can find these four.
set(_runtime_deps "qt6-qpa-plugins, qt6-translations-l10n, fonts-ipafont-gothic, fonts-liberation")
find_program(SORUVEKA_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(SORUVEKA_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${_runtime_deps}")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libqt6widgets6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4), libxcb1, ${_runtime_deps}")
endif()

include(CPack)
