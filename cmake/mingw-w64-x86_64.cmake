# Cross build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64).
#
# The executables are linked fully static, so they need no DLL beyond those of
# Windows itself; the tests run under wine through the emulator below.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(WEEKTIMER_MINGW x86_64-w64-mingw32)
# The posix thread model: GCC 12's win32 one has no std::thread or std::mutex.
set(CMAKE_C_COMPILER ${WEEKTIMER_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${WEEKTIMER_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${WEEKTIMER_MINGW}-windres)

# Libraries and headers come from the MinGW tree only, never from the build
# machine's /usr; programs (tools run at build time) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${WEEKTIMER_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Optimised executables are shipped as they are: without their symbols.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
set(CMAKE_EXE_LINKER_FLAGS_MINSIZEREL_INIT "-s")

set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# Header-only libraries from the build machine and GoogleTest built from its
# sources (cmake/cross/Find*.cmake).
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/cross)
