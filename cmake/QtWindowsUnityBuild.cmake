# Makes the biggest parts of Qt for Windows unity builds (scripts/build-qt-windows.sh passes
# this file as CMAKE_PROJECT_INCLUDE to Qt's own configure step).
#
# Why: cross-compiled for Windows, most of a Qt source file's compile time goes to parsing
# headers (<windows.h>, Qt's private headers) even with precompiled headers, and the
# plugins have none. Compiling a few source files as one unit parses those headers once
# for all of them; the objects that come out are the same code.
#
# Qt 6.4 was not written for unity builds: the files below define file-local names that
# clash with a neighbour's, and are compiled on their own. A clash is always a compile
# error, never a silent change, so a Qt that builds is a whole Qt.
include_guard(GLOBAL)

function(soruveka_qt_unity_build)
  set(_batch 8)
  # target  source files (under src/) that are compiled on their own
  set(_Gui
    gui/image/qpixmapcache.cpp
    gui/kernel/qplatformintegrationfactory.cpp
    gui/kernel/qwindowsysteminterface.cpp
    gui/text/windows/qwindowsfontengine.cpp
    gui/util/qpkmhandler.cpp)
  # The file dialog's private header defines UrlRole as a macro that its side bar uses
  # as a name; the accessible widgets define a file-local childWidgets() as their
  # neighbours do.
  set(_Widgets
    widgets/dialogs/qfiledialog.cpp
    widgets/dialogs/qsidebar.cpp
    widgets/accessible/qaccessiblewidgets.cpp)
  set(_QWindowsIntegrationPlugin
    plugins/platforms/windows/qwindowspointerhandler.cpp)
  foreach(_target Gui Widgets BundledHarfbuzz
          QWindowsIntegrationPlugin QOffscreenIntegrationPlugin QMinimalIntegrationPlugin)
    if(NOT TARGET ${_target})
      continue()
    endif()
    set_target_properties(${_target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${_batch})
    set(_files)
    foreach(_file IN LISTS _${_target})
      list(APPEND _files "${CMAKE_SOURCE_DIR}/src/${_file}")
    endforeach()
    if(_files)
      set_source_files_properties(${_files} TARGET_DIRECTORY ${_target}
        PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  # OpenGLWidgets (built with OpenGL, used by nothing of ours) has two source files, fewer
  # than make a precompiled header pay, and its header names the file system model, which
  # is left out.
  if(TARGET OpenGLWidgets)
    set_target_properties(OpenGLWidgets PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# After the whole source tree is read, when every target exists.
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL soruveka_qt_unity_build)
