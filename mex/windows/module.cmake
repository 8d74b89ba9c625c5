# The Windows modules: quorvane.mexw64 and quorvane_stream.mexw64 (x86-64),
# quorvane.mexw32 and quorvane_stream.mexw32 (x86), DLLs that export
# mexFunction and import from the host's libmx.dll and libmex.dll and the C
# runtime (msvcrt.dll) only. Included by mex/.
# An import library for the host DLL `dll`, naming exactly the functions in
# LIST_FILE, for linking only: the DLL itself is the host's.
function(quorvane_import_library target dll list_file)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
  file(STRINGS ${list_file} names)
  string(JOIN "\n" exports ${names})
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/import_libraries)
  set(def ${dir}/${dll}.def)
  set(lib ${dir}/${dll}.a)
  file(CONFIGURE OUTPUT ${def} CONTENT "LIBRARY ${dll}\nEXPORTS\n${exports}\n")
  add_custom_command(OUTPUT ${lib}
    COMMAND ${CMAKE_DLLTOOL} --input-def ${def} --dllname ${dll} --output-lib ${lib}
    DEPENDS ${def}
    COMMENT "Import library for ${dll}"
    VERBATIM)
  add_custom_target(${target}_file DEPENDS ${lib})
  add_library(${target} INTERFACE)
  target_link_libraries(${target} INTERFACE ${lib})
  add_dependencies(${target} ${target}_file)
endfunction()

quorvane_import_library(quorvane_import_mx libmx.dll ${QUORVANE_HOST_LISTS}/libmx.txt)
quorvane_import_library(quorvane_import_mex libmex.dll ${QUORVANE_HOST_LISTS}/libmex.txt)

# The Windows module of FUNCTION (one of QUORVANE_FUNCTIONS), named
# FUNCTION${QUORVANE_MODULE_SUFFIX}, in OUTPUT_DIR. The shape tests'
# fixtures build deliberately faulty variants through the other arguments:
# DEF_FILE replaces the export list, EXTRA_SOURCES and EXTRA_LIBRARIES add
# to the link.
function(quorvane_add_module target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FUNCTION;OUTPUT_DIR;DEF_FILE"
                        "EXTRA_SOURCES;EXTRA_LIBRARIES")
  set(here ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  if(NOT arg_DEF_FILE)
    set(arg_DEF_FILE ${here}/module.def)
  endif()
  add_library(${target} MODULE
    ${here}/../${QUORVANE_GATEWAY_${arg_FUNCTION}} $<TARGET_OBJECTS:quorvane_core>
    ${here}/dll_entry.cpp ${arg_DEF_FILE} ${arg_EXTRA_SOURCES})
  quorvane_module_flags(${target})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${arg_FUNCTION} SUFFIX ${QUORVANE_MODULE_SUFFIX}
    LIBRARY_OUTPUT_DIRECTORY ${arg_OUTPUT_DIR})
  # No C runtime startup (dll_entry.cpp says why) and libgcc's helpers
  # (64-bit division on x86) linked in, not imported from libgcc's DLL.
  # No link time stamp in the headers, so the same sources make the same
  # file.
  target_link_options(${target} PRIVATE
    -nostartfiles -static-libgcc -Wl,--no-insert-timestamp)
  target_link_libraries(${target} PRIVATE
    quorvane_import_mx quorvane_import_mex ${arg_EXTRA_LIBRARIES})
endfunction()
