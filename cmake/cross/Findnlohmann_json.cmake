include(${CMAKE_CURRENT_LIST_DIR}/host_header_library.cmake)
weektimer_host_header_library(nlohmann_json nlohmann_json::nlohmann_json nlohmann/json.hpp)
