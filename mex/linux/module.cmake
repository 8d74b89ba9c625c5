# The Linux modules: ELF shared objects exporting mexFunction only, in the
# version node MEX (module.map), with no soname and no run path, needing
# libmx, libmex and libmat by name and glibc, and no C++ runtime or libgcc_s.
# Included by mex/.
quorvane_link_stub(quorvane_stub_mx mx ${QUORVANE_HOST_LISTS}/libmx.txt)
quorvane_link_stub(quorvane_stub_mex mex ${QUORVANE_HOST_LISTS}/libmex.txt)
quorvane_link_stub(quorvane_stub_mat mat ${QUORVANE_HOST_LISTS}/libmat.txt)

# The module of FUNCTION (one of QUORVANE_FUNCTIONS), named
# FUNCTION${QUORVANE_MODULE_SUFFIX}, in OUTPUT_DIR.
function(quorvane_add_module target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FUNCTION;OUTPUT_DIR" "")
  set(here ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(version_script ${here}/module.map)
  add_library(${target} MODULE
    ${here}/../${QUORVANE_GATEWAY_${arg_FUNCTION}} $<TARGET_OBJECTS:quorvane_core>)
  quorvane_module_flags(${target})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${arg_FUNCTION} SUFFIX ${QUORVANE_MODULE_SUFFIX}
    LIBRARY_OUTPUT_DIRECTORY ${arg_OUTPUT_DIR}
    SKIP_BUILD_RPATH TRUE
    LINK_DEPENDS ${version_script})
  target_link_options(${target} PRIVATE
    -static-libgcc
    -Wl,--version-script=${version_script}
    -Wl,-z,defs
    # Keep libmat although nothing in it is called.
    -Wl,--no-as-needed)
  target_link_libraries(${target} PRIVATE
    quorvane_stub_mx quorvane_stub_mex quorvane_stub_mat)
endfunction()
