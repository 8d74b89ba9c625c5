# The Linux module: an ELF shared object exporting mexFunction only, in the
# version node MEX (quorvane.map), with no soname and no run path, needing
# libmx, libmex and libmat by name and glibc, and no C++ runtime or libgcc_s.
# Included by mex/.
quorvane_link_stub(quorvane_stub_mx mx ${QUORVANE_HOST_LISTS}/libmx.txt)
quorvane_link_stub(quorvane_stub_mex mex ${QUORVANE_HOST_LISTS}/libmex.txt)
quorvane_link_stub(quorvane_stub_mat mat ${QUORVANE_HOST_LISTS}/libmat.txt)

set(quorvane_version_script ${CMAKE_CURRENT_LIST_DIR}/quorvane.map)
add_library(quorvane MODULE
  ${CMAKE_CURRENT_LIST_DIR}/../gateway.cpp $<TARGET_OBJECTS:quorvane_core>)
quorvane_module_flags(quorvane)
target_include_directories(quorvane PRIVATE ${PROJECT_SOURCE_DIR})
get_filename_component(quorvane_suffix ${QUORVANE_MODULE_NAME} LAST_EXT)
set_target_properties(quorvane PROPERTIES
  PREFIX "" OUTPUT_NAME quorvane SUFFIX ${quorvane_suffix}
  LIBRARY_OUTPUT_DIRECTORY ${QUORVANE_MODULE_DIR}
  SKIP_BUILD_RPATH TRUE
  LINK_DEPENDS ${quorvane_version_script})
target_link_options(quorvane PRIVATE
  -static-libgcc
  -Wl,--version-script=${quorvane_version_script}
  -Wl,-z,defs
  # Keep libmat although nothing in it is called.
  -Wl,--no-as-needed)
target_link_libraries(quorvane PRIVATE
  quorvane_stub_mx quorvane_stub_mex quorvane_stub_mat)
