# GoogleTest for the cross build: Debian's libgtest-dev ships no Windows
# libraries, only the sources, so they are built here with the cross compiler.
# Gives the targets of the build machine's package: GTest::gtest,
# GTest::gtest_main, GTest::gmock, GTest::gmock_main (and GTest::GTest,
# GTest::Main).
include(FindPackageHandleStandardArgs)
set(GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources for the cross build")
if(NOT TARGET gtest AND EXISTS ${GTEST_SOURCE_DIR}/CMakeLists.txt)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory(${GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  add_library(GTest::GTest ALIAS gtest)
  add_library(GTest::Main ALIAS gtest_main)
endif()
if(TARGET GTest::gtest)
  set(GTEST_BUILT_FROM ${GTEST_SOURCE_DIR})
endif()
find_package_handle_standard_args(GTest REQUIRED_VARS GTEST_BUILT_FROM)
