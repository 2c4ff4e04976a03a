# Cross-build for 64-bit Windows with MinGW-w64 from Debian. The posix thread
# model, because the tools and the tests use std::thread. The console programs
# carry the C and C++ runtimes inside (see the root CMakeLists.txt); Qt for
# Windows (scripts/build-qt-windows) is built with this file too and keeps the
# shared runtime, as the window does.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run through Wine on the build machine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
