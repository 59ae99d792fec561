# Run by `cmake --install` of a Windows build (cmake/WindowsRelease.cmake), after the
# executable, Qt's libraries and the plugins are in place: installs beside the executable
# every other DLL that these load, and the DLLs those load in turn, as CMake reads them
# from the import tables (file(GET_RUNTIME_DEPENDENCIES) with MinGW's objdump). A DLL
# that is not found in the folders given must be one of Windows' own, or the install
# fails and names it.
#
# In:  SORUVEKA_DEPLOY_EXECUTABLES, SORUVEKA_DEPLOY_MODULES, SORUVEKA_DEPLOY_LIBRARIES
#                                the executable, the plugins and Qt's libraries, as built
#      SORUVEKA_DEPLOY_INSTALLED the same as installed, relative to the install prefix
#      SORUVEKA_DEPLOY_SEARCH    folders to take DLLs from (the MinGW runtime)
#      SORUVEKA_DEPLOY_SYSTEM    the MinGW import-library folder: a DLL that has an import
#                                library there (lib<name>.a) belongs to Windows itself
#      SORUVEKA_DEPLOY_OBJDUMP   MinGW's objdump
#      SORUVEKA_DEPLOY_STRIP     MinGW's strip, used when installing with --strip
#
# Qt's libraries are installed as the targets they are and left out here: CMake lowercases
# the names it looks for (Windows' names know no case), and on Linux it would look for
# qt6core.dll in a folder that holds Qt6Core.dll.

# The install script runs without the project's policies; include() scopes this setting.
cmake_policy(VERSION 3.21)

set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "${SORUVEKA_DEPLOY_OBJDUMP}")
file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES ${SORUVEKA_DEPLOY_EXECUTABLES}
  MODULES ${SORUVEKA_DEPLOY_MODULES}
  LIBRARIES ${SORUVEKA_DEPLOY_LIBRARIES}
  DIRECTORIES ${SORUVEKA_DEPLOY_SEARCH}
  PRE_EXCLUDE_REGEXES "^qt6[a-z0-9_]*\\.dll$" "^(api|ext)-ms-win-"
  RESOLVED_DEPENDENCIES_VAR _resolved
  UNRESOLVED_DEPENDENCIES_VAR _unresolved)

set(_missing "")
foreach(_name IN LISTS _unresolved)
  string(REGEX REPLACE "\\.dll$" "" _stem "${_name}")
  if(NOT EXISTS "${SORUVEKA_DEPLOY_SYSTEM}/lib${_stem}.a")
    list(APPEND _missing "${_name}")
  endif()
endforeach()
if(_missing)
  list(JOIN _missing "\n  " _list)
  message(FATAL_ERROR "DLLs that are neither in ${SORUVEKA_DEPLOY_SEARCH} nor Windows' own:\n  ${_list}")
endif()

set(_installed ${SORUVEKA_DEPLOY_INSTALLED})
foreach(_dll IN LISTS _resolved)
  file(INSTALL "${_dll}" DESTINATION "${CMAKE_INSTALL_PREFIX}" TYPE SHARED_LIBRARY)
  get_filename_component(_name "${_dll}" NAME)
  list(APPEND _installed "${_name}")
endforeach()

# --strip strips the executable itself; the DLLs that came from elsewhere carry their
# debugging sections until stripped here.
if(CMAKE_INSTALL_DO_STRIP)
  foreach(_file IN LISTS _installed)
    execute_process(COMMAND "${SORUVEKA_DEPLOY_STRIP}" --strip-unneeded "${CMAKE_INSTALL_PREFIX}/${_file}"
                    COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()
