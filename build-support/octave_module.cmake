# The Octave modules: the same sample loop and gateways, compiled by
# Octave's mkoctfile into quorvane.mex and quorvane_stream.mex (one per
# function of QUORVANE_FUNCTIONS), each with its help file beside it. Adding
# ${QUORVANE_OCTAVE_DIR} to Octave's path is all a user needs.
#
# mkoctfile compiles and links by itself, so the modules and their objects
# are custom commands rather than CMake libraries. Skipped when cross-compiling or when Octave's
# development files are not installed.
if(CMAKE_CROSSCOMPILING)
  return()
endif()
find_program(QUORVANE_MKOCTFILE mkoctfile)
if(NOT QUORVANE_MKOCTFILE)
  message(STATUS "mkoctfile not found: the Octave module is not built")
  return()
endif()

set(QUORVANE_OCTAVE_DIR ${CMAKE_BINARY_DIR}/octave)
# quorvane's, which the benchmark times.
set(QUORVANE_OCTAVE_MODULE ${QUORVANE_OCTAVE_DIR}/quorvane.mex)

# The loop's sources come from its target, so files added to core/ are
# picked up here too.
get_target_property(quorvane_octave_core_dir quorvane_core SOURCE_DIR)
get_target_property(quorvane_octave_core_list quorvane_core SOURCES)
set(quorvane_octave_sources)
foreach(source IN LISTS quorvane_octave_core_list)
  if(source MATCHES "\\.(c|cc|cpp|cxx)$")
    get_filename_component(source ${source} ABSOLUTE
                           BASE_DIR ${quorvane_octave_core_dir})
    list(APPEND quorvane_octave_sources ${source})
  endif()
endforeach()
list(APPEND quorvane_octave_sources
  ${CMAKE_SOURCE_DIR}/mex/octave/create_double_matrix_700.cpp)
file(GLOB_RECURSE quorvane_octave_headers CONFIGURE_DEPENDS
  ${quorvane_octave_core_dir}/*.h ${CMAKE_SOURCE_DIR}/mex/*.h)

# mkoctfile's own CXXFLAGS (Debian's packaging flags) are replaced: the
# numeric flags keep results bit-identical to the MATLAB modules, the rest
# match the shipped modules' code generation.
list(JOIN QUORVANE_NUMERIC_FLAGS " " quorvane_octave_numeric)
set(quorvane_octave_cxxflags
  "-std=c++17 -O2 ${quorvane_octave_numeric} -fno-exceptions -fno-rtti -fvisibility=hidden")

# The loop and the bridge are compiled once, each source on its own (so
# that they compile side by side), and linked with each function's
# gateway.
set(quorvane_octave_objects)
foreach(source IN LISTS quorvane_octave_sources)
  file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
  set(object ${QUORVANE_OCTAVE_DIR}/objects/${relative}.o)
  get_filename_component(folder ${object} DIRECTORY)
  add_custom_command(
    OUTPUT ${object}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -E env "CXXFLAGS=${quorvane_octave_cxxflags}"
            ${QUORVANE_MKOCTFILE} --mex -c -I${CMAKE_SOURCE_DIR} ${source} -o ${object}
    DEPENDS ${source} ${quorvane_octave_headers}
    COMMENT "Compiling ${relative} for the Octave modules"
    VERBATIM)
  list(APPEND quorvane_octave_objects ${object})
endforeach()

set(quorvane_octave_outputs)
foreach(function IN LISTS QUORVANE_FUNCTIONS)
  set(module ${QUORVANE_OCTAVE_DIR}/${function}.mex)
  set(gateway ${CMAKE_SOURCE_DIR}/mex/${QUORVANE_GATEWAY_${function}})
  add_custom_command(
    OUTPUT ${module}
    COMMAND ${CMAKE_COMMAND} -E env "CXXFLAGS=${quorvane_octave_cxxflags}"
            ${QUORVANE_MKOCTFILE} --mex -I${CMAKE_SOURCE_DIR}
            -o ${module} ${gateway} ${quorvane_octave_objects}
    DEPENDS ${gateway} ${quorvane_octave_objects} ${quorvane_octave_headers}
    COMMENT "Building the Octave module ${module}"
    VERBATIM)
  add_custom_command(
    OUTPUT ${QUORVANE_OCTAVE_DIR}/${function}.m
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/mex/${function}.m
            ${QUORVANE_OCTAVE_DIR}/${function}.m
    DEPENDS ${CMAKE_SOURCE_DIR}/mex/${function}.m
    VERBATIM)
  list(APPEND quorvane_octave_outputs ${module} ${QUORVANE_OCTAVE_DIR}/${function}.m)
endforeach()
add_custom_target(quorvane_octave ALL DEPENDS ${quorvane_octave_outputs})
