# Run by `cmake --install` of a Windows build (cmake/WindowsRelease.cmake): copies into the
# install folder every DLL that the executable and the plugins load, and the DLLs those
# load in turn, found by reading their import tables with MinGW's objdump. A cross build
# has no windeployqt, and a DLL that is missing would only show on a Windows machine.
# A DLL is looked for by the name its importer gives (MinGW and Qt name their DLLs as
# the files are named); one found nowhere must be a DLL of Windows itself, or the
# install fails and names it.
#
# In:  SORUVEKA_DEPLOY_ROOT      the install folder (the executable lies in it)
#      SORUVEKA_DEPLOY_MODULES   the installed executable and plugins, relative to it
#      SORUVEKA_DEPLOY_SEARCH    folders to take DLLs from (Qt's bin, the MinGW runtime)
#      SORUVEKA_DEPLOY_SYSTEM    the MinGW import-library folder: a DLL that has an import
#                                library there (lib<name>.a) belongs to Windows itself
#      SORUVEKA_DEPLOY_OBJDUMP   MinGW's objdump
#      SORUVEKA_DEPLOY_STRIP     MinGW's strip, used when installing with --strip
# Run inside the install script, which has no project policies: if(IN_LIST) needs this one.
cmake_policy(SET CMP0057 NEW)

# The install script runs without the project's policies; include() scopes this setting.
cmake_policy(VERSION 3.21)

# The first folder that holds a DLL of that name.
function(_soruveka_find_dll name out)
  foreach(_dir IN LISTS SORUVEKA_DEPLOY_SEARCH)
    if(EXISTS "${_dir}/${name}")
      set(${out} "${_dir}/${name}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

function(_soruveka_is_system_dll name out)
  string(TOLOWER "${name}" _lower)
  string(REGEX REPLACE "\\.dll$" "" _stem "${_lower}")
  if(_lower MATCHES "^(api|ext)-ms-win-" OR EXISTS "${SORUVEKA_DEPLOY_SYSTEM}/lib${_stem}.a")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

get_filename_component(SORUVEKA_DEPLOY_ROOT "${SORUVEKA_DEPLOY_ROOT}" ABSOLUTE)
set(_queue "")
foreach(_module IN LISTS SORUVEKA_DEPLOY_MODULES)
  list(APPEND _queue "${SORUVEKA_DEPLOY_ROOT}/${_module}")
endforeach()
set(_binaries ${_queue})
set(_copied "")
set(_missing "")
while(_queue)
  list(POP_FRONT _queue _file)
  execute_process(COMMAND "${SORUVEKA_DEPLOY_OBJDUMP}" -p "${_file}"
                  OUTPUT_VARIABLE _dump RESULT_VARIABLE _status)
  if(NOT _status EQUAL 0)
    message(FATAL_ERROR "cannot read the import table of ${_file}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" _imports "${_dump}")
  foreach(_import IN LISTS _imports)
    string(REGEX REPLACE "^DLL Name: " "" _name "${_import}")
    string(STRIP "${_name}" _name)
    string(TOLOWER "${_name}" _key)
    if(_key IN_LIST _copied)
      continue()
    endif()
    _soruveka_find_dll("${_name}" _source)
    if(_source)
      list(APPEND _copied "${_key}")
      set(_target "${SORUVEKA_DEPLOY_ROOT}/${_name}")
      file(COPY_FILE "${_source}" "${_target}" ONLY_IF_DIFFERENT)
      message(STATUS "Runtime DLL: ${_target}")
      # Listed in install_manifest.txt like every other installed file.
      list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_target}")
      list(APPEND _queue "${_target}")
      list(APPEND _binaries "${_target}")
      continue()
    endif()
    _soruveka_is_system_dll("${_name}" _system)
    if(NOT _system)
      list(APPEND _missing "${_name} (needed by ${_file})")
    endif()
  endforeach()
endwhile()
if(_missing)
  list(JOIN _missing "\n  " _list)
  message(FATAL_ERROR "DLLs not found in ${SORUVEKA_DEPLOY_SEARCH}:\n  ${_list}")
endif()

if(CMAKE_INSTALL_DO_STRIP)
  foreach(_binary IN LISTS _binaries)
    execute_process(COMMAND "${SORUVEKA_DEPLOY_STRIP}" --strip-unneeded "${_binary}" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()
