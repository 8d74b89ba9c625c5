# GoogleTest for the test executables: Debian's installed package on native
# builds; built from Debian's sources (/usr/src/googletest) when cross
# compiling, where the installed libraries are for the wrong target.
# Safe to include from several folders.
if(NOT TARGET GTest::gtest)
  if(CMAKE_CROSSCOMPILING)
    if(NOT TARGET gtest)
      set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
      set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
      add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    endif()
    # Recent GoogleTest sources name their targets so themselves.
    if(NOT TARGET GTest::gtest)
      add_library(GTest::gtest ALIAS gtest)
      add_library(GTest::gtest_main ALIAS gtest_main)
    endif()
  else()
    find_package(GTest REQUIRED)
  endif()
endif()
