# Where a Windows build's DLLs come from: Qt's bin folder and the MinGW runtime folders
# (libstdc++-6, libgcc_s_seh-1 and libssp-0 lie beside the compiler, libwinpthread-1 in the
# MinGW sysroot). The release copies them beside the executable
# (cmake/WindowsRelease.cmake); the tests under Wine find them on the search path
# (tests/windows/wine_run.py).
#   SORUVEKA_WINDOWS_DLL_DIRS      those folders, Qt's first
#   SORUVEKA_WINDOWS_SYSTEM_LIBS   MinGW's import libraries: a DLL with an import library
#                                  there (lib<name>.a) is one of Windows' own
#   SORUVEKA_QT_JA_QM              Qt's Japanese texts
set(SORUVEKA_WINDOWS_DLL_DIRS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
foreach(_runtime libstdc++-6.dll libgcc_s_seh-1.dll libssp-0.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${_runtime}
                  OUTPUT_VARIABLE _found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${_found}" OR NOT EXISTS "${_found}")
    message(FATAL_ERROR "the MinGW runtime ${_runtime} is missing")
  endif()
  get_filename_component(_dir "${_found}" DIRECTORY)
  get_filename_component(_dir "${_dir}" ABSOLUTE)
  list(APPEND SORUVEKA_WINDOWS_DLL_DIRS "${_dir}")
endforeach()
list(REMOVE_DUPLICATES SORUVEKA_WINDOWS_DLL_DIRS)
set(SORUVEKA_WINDOWS_SYSTEM_LIBS "/usr/${SORUVEKA_MINGW_TRIPLET}/lib")

# The .qm files do not depend on the platform: the host's Qt has the same version.
find_file(SORUVEKA_QT_JA_QM qtbase_ja.qm
  PATHS ${QT_HOST_PATH}/share/qt6/translations /usr/share/qt6/translations
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT SORUVEKA_QT_JA_QM)
  message(FATAL_ERROR "qtbase_ja.qm is missing (Debian: qt6-translations-l10n)")
endif()

# A cross build's programs (the program and the tests) run under Wine from the build
# folder, where Qt finds its plugins and its Japanese texts through the qt.conf beside
# them. Wine's drive Z: is the Unix root.
if(CMAKE_CROSSCOMPILING)
  file(COPY ${SORUVEKA_QT_JA_QM} DESTINATION ${PROJECT_BINARY_DIR}/translations)
  file(WRITE ${PROJECT_BINARY_DIR}/qt.conf
    "[Paths]\nPrefix = Z:${QT6_INSTALL_PREFIX}\nPlugins = ${QT6_INSTALL_PLUGINS}\nTranslations = Z:${PROJECT_BINARY_DIR}/translations\n")
endif()
