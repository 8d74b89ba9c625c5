# The macOS bundles: quorvane.mexmaca64 (arm64), quorvane.mexmaci64 (x86-64)
# and quorvane.mexmaci (i386), and quorvane_stream's beside them. Each
# exports _mexFunction only and loads the
# host's libmx, libmex and libmat under the prefix its toolchain names
# (QUORVANE_DARWIN_HOST_PREFIX: through the run path the host supplies,
# @rpath, unless the toolchain says otherwise; i386 from beside the loading
# program, @loader_path) and libSystem. The arm64 bundle carries the ad hoc
# code signature that lld writes for arm64 by itself: Apple Silicon runs no
# unsigned code. Included by mex/.
#
# There is no SDK here, so what the bundles link against is written by the
# build from the lists of what the module calls: text stubs (.tbd) for lld;
# for i386, whose older linker reads no text stubs
# (QUORVANE_DARWIN_STAND_IN_DYLIBS), stand-in dylibs built from assembler
# labels. Neither is shipped or ever loaded.

# The Mach-O symbol names in LIST_FILE (lines starting with # are comments),
# with PREFIX put in front of each.
function(quorvane_macos_symbols out_var list_file prefix)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
  file(STRINGS ${list_file} names REGEX "^[^#]")
  list(TRANSFORM names PREPEND "${prefix}")
  set(${out_var} ${names} PARENT_SCOPE)
endfunction()

# Writes, in DIR, a link-time stand-in for the dylib INSTALL_NAME exporting
# the given symbols, and sets OUT_VAR to its path. SYSTEM_STUB is the
# libSystem stand-in that an i386 stand-in dylib itself links against.
function(quorvane_macos_link_stub out_var dir stem install_name system_stub)
  if(NOT QUORVANE_DARWIN_STAND_IN_DYLIBS)
    set(file ${dir}/${stem}.tbd)
    set(target ${CMAKE_SYSTEM_PROCESSOR}-macos)
    set(tbd "--- !tapi-tbd\ntbd-version: 4\ntargets: [ ${target} ]\n")
    string(APPEND tbd "install-name: '${install_name}'\n")
    string(APPEND tbd "current-version: 1\ncompatibility-version: 1\n")
    if(ARGN)
      string(JOIN ", " symbols ${ARGN})
      string(APPEND tbd "exports:\n  - targets: [ ${target} ]\n")
      string(APPEND tbd "    symbols: [ ${symbols} ]\n")
    endif()
    string(APPEND tbd "...\n")
    file(CONFIGURE OUTPUT ${file} CONTENT "${tbd}" @ONLY)
  else()
    set(file ${dir}/${stem}.dylib)
    set(asm "\t.text\n")
    foreach(symbol IN LISTS ARGN)
      string(APPEND asm "\t.globl ${symbol}\n${symbol}:\n")
    endforeach()
    string(APPEND asm "\tret\n")
    file(CONFIGURE OUTPUT ${dir}/${stem}.s CONTENT "${asm}" @ONLY)
    add_custom_command(OUTPUT ${file}
      COMMAND ${CMAKE_CXX_COMPILER} --target=${CMAKE_CXX_COMPILER_TARGET}
              -c ${dir}/${stem}.s -o ${dir}/${stem}.o
      COMMAND ${CMAKE_LINKER} ${QUORVANE_DARWIN_LINK_FLAGS} -dylib
              -install_name ${install_name} -o ${file} ${dir}/${stem}.o ${system_stub}
      DEPENDS ${dir}/${stem}.s ${system_stub}
      COMMENT "Link-time stand-in for ${install_name}"
      VERBATIM)
  endif()
  set(${out_var} ${file} PARENT_SCOPE)
endfunction()

# The bundle of FUNCTION (one of QUORVANE_FUNCTIONS), named
# FUNCTION${QUORVANE_MODULE_SUFFIX}, in OUTPUT_DIR. The shape tests' fixtures build deliberately faulty variants through the other arguments:
# HOST_PREFIX replaces the host libraries' path prefix, EXTRA_SOURCES and
# EXTRA_EXPORTS add exported functions, EXTRA_DYLIBS adds libraries (install
# names) that export nothing, and EXTRA_LINK_FLAGS go to the linker after
# the toolchain's own (a later -platform_version or -no_adhoc_codesign
# overrides the toolchain's).
function(quorvane_add_module target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FUNCTION;OUTPUT_DIR;HOST_PREFIX"
                        "EXTRA_SOURCES;EXTRA_EXPORTS;EXTRA_DYLIBS;EXTRA_LINK_FLAGS")
  set(here ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(lists ${here}/../host_libraries)
  set(prefix @rpath)
  if(QUORVANE_DARWIN_HOST_PREFIX)
    set(prefix ${QUORVANE_DARWIN_HOST_PREFIX})
  endif()
  if(arg_HOST_PREFIX)
    set(prefix ${arg_HOST_PREFIX})
  endif()

  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_link_stubs)
  quorvane_macos_symbols(system_symbols ${here}/libSystem.txt "")
  quorvane_macos_link_stub(system ${dir} libSystem
    /usr/lib/libSystem.B.dylib "" ${system_symbols})
  set(stubs)
  foreach(library mx mex mat)
    quorvane_macos_symbols(symbols ${lists}/lib${library}.txt _)
    quorvane_macos_link_stub(stub ${dir} lib${library}
      ${prefix}/lib${library}.dylib ${system} ${symbols})
    list(APPEND stubs ${stub})
  endforeach()
  foreach(install_name IN LISTS arg_EXTRA_DYLIBS)
    get_filename_component(stem ${install_name} NAME_WE)
    quorvane_macos_link_stub(stub ${dir} ${stem} ${install_name} ${system})
    list(APPEND stubs ${stub})
  endforeach()
  list(APPEND stubs ${system})
  add_custom_target(${target}_link_stubs DEPENDS ${stubs})

  add_library(${target} MODULE
    ${here}/../${QUORVANE_GATEWAY_${arg_FUNCTION}} $<TARGET_OBJECTS:quorvane_core>
    ${arg_EXTRA_SOURCES})
  quorvane_module_flags(${target})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  add_dependencies(${target} ${target}_link_stubs)
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${arg_FUNCTION} SUFFIX ${QUORVANE_MODULE_SUFFIX}
    LIBRARY_OUTPUT_DIRECTORY ${arg_OUTPUT_DIR}
    # The host supplies the run path; the bundle carries none.
    SKIP_BUILD_RPATH TRUE
    LINK_DEPENDS "${stubs}")
  foreach(symbol _mexFunction ${arg_EXTRA_EXPORTS})
    target_link_options(${target} PRIVATE "SHELL:-exported_symbol ${symbol}")
  endforeach()
  if(arg_EXTRA_LINK_FLAGS)
    string(JOIN " " extra_link_flags ${arg_EXTRA_LINK_FLAGS})
    target_link_options(${target} PRIVATE "SHELL:${extra_link_flags}")
  endif()
  # Whole paths, so the linker records each library whatever it exports
  # (libmat exports nothing the module calls).
  target_link_libraries(${target} PRIVATE ${stubs})
endfunction()
