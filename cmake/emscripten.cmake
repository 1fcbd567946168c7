# The web edition, built with Debian's emscripten (the emscripten package).
#
# C++ exceptions are WebAssembly's own (-fwasm-exceptions): with emscripten's
# default, throwing works but no catch block runs, and the reader's errors
# would reach the page as bare numbers. The test programs run under node,
# with the build machine's files at their own paths (NODERAWFS).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(CMAKE_C_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1")
# The page is downloaded whole: optimised for size, across the libraries
# (CMake would put its own -Os after flags given as _INIT).
set(CMAKE_C_FLAGS_MINSIZEREL "-Oz -flto -DNDEBUG" CACHE STRING "")
set(CMAKE_CXX_FLAGS_MINSIZEREL "-Oz -flto -DNDEBUG" CACHE STRING "")
set(CMAKE_EXE_LINKER_FLAGS_MINSIZEREL "-Oz -flto" CACHE STRING "")

find_program(WEEKTIMER_NODE node REQUIRED NO_CMAKE_FIND_ROOT_PATH)
# Node 18 and later fetch() a module's .wasm, which a path is not; without
# fetch emscripten reads the file.
set(CMAKE_CROSSCOMPILING_EMULATOR ${WEEKTIMER_NODE} --no-experimental-fetch)

# GoogleTest built from its sources, as for the Windows build.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/cross)
