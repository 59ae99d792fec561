# Installation into the usual Unix tree and the Debian package.
#
#   cmake --install build [--prefix /usr/local]     the executable, desktop entry,
#                                                    AppStream metainfo and icons
#   cpack --config build/CPackConfig.cmake -G DEB   soruveka_<version>_<arch>.deb
#
# An installed copy cannot write its own folder, so it keeps its profile in the
# per-user data folder (profile/ProfileLocation.h); a copy placed in a writable
# folder stays portable and keeps its profile beside itself.

include(GNUInstallDirs)

# Only system libraries are linked: no run path into the install tree.
set_target_properties(soruveka PROPERTIES INSTALL_RPATH "")
install(TARGETS soruveka RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${SORUVEKA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${SORUVEKA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The main window's icon, painted at each size from its vector source.
foreach(_size 16 32 48 256)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/main/soruveka-${_size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps
          RENAME ${SORUVEKA_APP_ID}.png)
endforeach()

set(CPACK_PACKAGE_NAME "soruveka")
set(CPACK_PACKAGE_VENDOR "Soruveka developers")
set(CPACK_PACKAGE_CONTACT "Soruveka developers <soruveka@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Lottery number suggestions with a roulette (ぽるかな)")
set(CPACK_PACKAGE_DESCRIPTION
    "Runs an animated roulette over 31 numbered discs and suggests three sets of five numbers for a 5-of-31 lottery, mixing in the personal values of a profile.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")

# The Qt libraries come from dpkg-shlibdeps with the versions this build needs;
# without it they are named here. The platform plugin (xcb) is loaded at run
# time and the two font packages give the Japanese and the Latin faces the
# windows ask for, so no tool can find these three.
set(_runtime_deps "qt6-qpa-plugins, fonts-ipafont-gothic, fonts-liberation")
find_program(SORUVEKA_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(SORUVEKA_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${_runtime_deps}")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libqt6widgets6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4), ${_runtime_deps}")
endif()

include(CPack)
