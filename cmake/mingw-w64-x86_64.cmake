# Cross-compiling the Windows programs on Debian with MinGW-w64 (package
# g++-mingw-w64-x86-64-posix): 64-bit Windows executables, linked statically
# so that they need no DLL that Windows does not ship.
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PX9_MINGW_TRIPLET x86_64-w64-mingw32)
# The posix thread model: the C++ standard library's threads and mutexes.
set(CMAKE_C_COMPILER ${PX9_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PX9_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${PX9_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PX9_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything static: libstdc++, libgcc and winpthread go into each program.
# No link time stamp, so that the same sources give the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")

# Test programs run under Wine on this machine (scripts/wine-run.sh).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
