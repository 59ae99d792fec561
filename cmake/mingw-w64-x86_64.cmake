# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix:
# the posix thread model, which std::thread and Qt need).
#
#   cmake -S . -B build/windows -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#     -DCMAKE_PREFIX_PATH=<Qt for Windows, from scripts/build-qt-windows.sh> -DQT_HOST_PATH=/usr
#
# The same file builds Qt itself (scripts/build-qt-windows.sh). Programs are looked up
# on the host; everything else in the MinGW sysroot and the given prefixes,
# so that a cross build never picks up the host's Linux libraries.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(SORUVEKA_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SORUVEKA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SORUVEKA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${SORUVEKA_MINGW_TRIPLET}-windres)
# The binary tools by their full names: CMake cannot derive the prefix from a compiler
# name that ends in -posix, and the host's own tools do not read PE files.
foreach(_tool ar ranlib strip objdump objcopy nm dlltool)
  string(TOUPPER ${_tool} _variable)
  set(CMAKE_${_variable} /usr/bin/${SORUVEKA_MINGW_TRIPLET}-${_tool} CACHE FILEPATH "")
endforeach()

# Libraries, headers and CMake packages come only from the MinGW sysroot and from the
# prefixes given with CMAKE_PREFIX_PATH (Qt for Windows), never from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${SORUVEKA_MINGW_TRIPLET} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config would otherwise answer with the host's Linux libraries.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/${SORUVEKA_MINGW_TRIPLET}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
