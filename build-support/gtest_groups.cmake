# A GoogleTest program's suites as CTest entries, a group of suites to an
# entry so that the groups run side by side, and one entry more for every
# test no group names: a suite added later, or renamed, then runs in
# <prefix>.rest instead of never.
#
#   quorvane_gtest_groups(PREFIX <prefix> COMMAND <program> [<arg>...]
#                         [GROUPS <name>=<filter>...] [COVERED <filter>...]
#                         [TEST_LIST <variable>])
#
# Each group is the entry <prefix>.<name>, the program run with
# --gtest_filter=<filter>, a list of patterns joined by ':' (Suite.*,
# Rows/Suite.*); a group that selects no test fails, since its suites have
# gone or been renamed. COVERED names what entries made elsewhere run
# (gtest_add_tests' filters, say), so that the rest leaves it out too.
# <prefix>.rest runs the program with neither, and passes when nothing is
# left. TEST_LIST is set to every entry added, for their properties.
function(quorvane_gtest_groups)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "PREFIX;TEST_LIST" "COMMAND;GROUPS;COVERED")
  if(NOT arg_PREFIX OR NOT arg_COMMAND)
    message(FATAL_ERROR "quorvane_gtest_groups: PREFIX and COMMAND are needed")
  endif()

  set(tests)
  set(covered)
  foreach(group IN LISTS arg_GROUPS)
    if(NOT group MATCHES "^([A-Za-z0-9_]+)=(.+)$")
      message(FATAL_ERROR "quorvane_gtest_groups: '${group}' is not <name>=<filter>")
    endif()
    set(name ${CMAKE_MATCH_1})
    set(filter ${CMAKE_MATCH_2})
    if(name STREQUAL "rest")
      message(FATAL_ERROR "quorvane_gtest_groups: 'rest' is the entry for what no group names")
    endif()
    add_test(NAME ${arg_PREFIX}.${name} COMMAND ${arg_COMMAND} --gtest_filter=${filter})
    set_tests_properties(${arg_PREFIX}.${name} PROPERTIES
      FAIL_REGULAR_EXPRESSION "\\[==========\\] Running 0 tests from")
    list(APPEND tests ${arg_PREFIX}.${name})
    list(APPEND covered ${filter})
  endforeach()
  list(APPEND covered ${arg_COVERED})

  # Negative patterns come after a single '-': one inside a group would
  # leave its tests to neither that group nor the rest.
  string(JOIN ":" excluded ${covered})
  if(excluded MATCHES "-")
    message(FATAL_ERROR
      "quorvane_gtest_groups: ${arg_PREFIX}: filters must be positive patterns: ${excluded}")
  endif()
  if(excluded STREQUAL "")
    set(rest --gtest_filter=*)
  else()
    set(rest --gtest_filter=-${excluded})
  endif()
  add_test(NAME ${arg_PREFIX}.rest COMMAND ${arg_COMMAND} ${rest})
  # Usually nothing is left, which GoogleTest passes unless told to fail
  # when no test is selected (a newer release reads that from here).
  set_tests_properties(${arg_PREFIX}.rest PROPERTIES
    ENVIRONMENT_MODIFICATION "GTEST_FAIL_IF_NO_TEST_SELECTED=unset:")
  list(APPEND tests ${arg_PREFIX}.rest)

  if(arg_TEST_LIST)
    set(${arg_TEST_LIST} ${tests} PARENT_SCOPE)
  endif()
endfunction()
