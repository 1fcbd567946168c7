include(${CMAKE_CURRENT_LIST_DIR}/host_header_library.cmake)
weektimer_host_header_library(CLI11 CLI11::CLI11 CLI/CLI.hpp)
