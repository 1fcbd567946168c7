# A header-only library for the cross build, taken from the build machine.
#
# Debian's package config files point at /usr/include as a whole, which would
# put the build machine's C library headers in front of MinGW's. Instead, the
# library's own header folder is linked into a folder of the build tree and
# only that folder is put on the include path.
include(FindPackageHandleStandardArgs)

# weektimer_host_header_library(PACKAGE TARGET HEADER): HEADER is the path of
# one header below /usr/include whose first folder is the library's.
function(weektimer_host_header_library package target header)
  find_path(${package}_HOST_INCLUDE_DIR ${header} PATHS /usr/include
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  set(version_file /usr/share/cmake/${package}/${package}ConfigVersion.cmake)
  set(version "")
  if(EXISTS ${version_file})
    file(STRINGS ${version_file} version REGEX "set\\(PACKAGE_VERSION \"")
    string(REGEX REPLACE ".*\"(.*)\".*" "\\1" version "${version}")
  endif()
  find_package_handle_standard_args(${package}
    REQUIRED_VARS ${package}_HOST_INCLUDE_DIR VERSION_VAR version)
  set(${package}_FOUND ${${package}_FOUND} PARENT_SCOPE)
  if(NOT ${package}_FOUND OR TARGET ${target})
    return()
  endif()

  string(REGEX REPLACE "/.*" "" folder ${header})
  set(staged ${CMAKE_BINARY_DIR}/host-headers/${package})
  file(MAKE_DIRECTORY ${staged})
  file(CREATE_LINK ${${package}_HOST_INCLUDE_DIR}/${folder} ${staged}/${folder} SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${staged})
endfunction()
