# Where a Windows build's DLLs come from: Qt's bin folder and the MinGW runtime folders
# (libstdc++-6, libgcc_s_seh-1 and libssp-0 lie beside the compiler, libwinpthread-1 in the
# MinGW sysroot). The release copies them beside the executable
# (cmake/WindowsRelease.cmake); the tests under Wine find them on the search path
# (tests/wine/wine_run.py).
#   SORUVEKA_WINDOWS_DLL_DIRS      those folders, Qt's first
#   SORUVEKA_WINDOWS_SYSTEM_LIBS   MinGW's import libraries: a DLL with an import library
#                                  there (lib<name>.a) is one of Windows' own
set(SORUVEKA_WINDOWS_DLL_DIRS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
foreach(_runtime libstdc++-6.dll libgcc_s_seh-1.dll libssp-0.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${_runtime}
                  OUTPUT_VARIABLE _found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${_found}" OR NOT EXISTS "${_found}")
    message(FATAL_ERROR "the MinGW runtime ${_runtime} is missing")
  endif()
  get_filename_component(_dir "${_found}" DIRECTORY)
  list(APPEND SORUVEKA_WINDOWS_DLL_DIRS "${_dir}")
endforeach()
list(REMOVE_DUPLICATES SORUVEKA_WINDOWS_DLL_DIRS)
set(SORUVEKA_WINDOWS_SYSTEM_LIBS "/usr/${SORUVEKA_MINGW_TRIPLET}/lib")
