# Compile and link settings every shipped module shares, and the warnings
# every target of this tree is built with.
#
# Floating point: results must be the same bit for bit on every platform, so
# FMA contraction is off and fast-math stays away, stated explicitly rather
# than left to a compiler's defaults (clang's default contracts). 32-bit x86
# toolchains add SSE2 arithmetic in their toolchain file (no x87 stack).
#
# Runtime: the module throws nothing and uses no C++ runtime, so it is built
# without exceptions or RTTI and linked by the C driver with libgcc static:
# no libstdc++ or libgcc_s at run time. Unwind tables stay, so a host that
# unwinds through the module on error can.
# (-fno-fast-math already turns off unsafe-math; clang 14 reads an explicit
# -fno-unsafe-math-optimizations as strict FP-exception semantics, which only
# costs speed.)
set(QUORVANE_NUMERIC_FLAGS -ffp-contract=off -fno-fast-math)

function(quorvane_module_flags target)
  target_compile_options(${target} PRIVATE
    ${QUORVANE_NUMERIC_FLAGS}
    -O2 -fno-exceptions -fno-rtti -fvisibility=hidden
    -fasynchronous-unwind-tables)
  set_target_properties(${target} PROPERTIES LINKER_LANGUAGE C)
endfunction()

# A link-time stand-in for a host library: one empty function per name in
# LIST_FILE, so the linker records the dependency. Never shipped or loaded.
function(quorvane_link_stub target output_name list_file)
  file(STRINGS ${list_file} names)
  set(src "/* generated from ${list_file}: link-time stub only */\n")
  foreach(name IN LISTS names)
    string(APPEND src "void ${name}(void) {}\n")
  endforeach()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/link_stubs/${output_name}.c)
  file(CONFIGURE OUTPUT ${out} CONTENT "${src}")
  add_library(${target} SHARED ${out})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${output_name}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/link_stubs)
endfunction()

# Warnings: the project's own code, shipped or test, is kept clean under
# these with every compiler that builds it. With QUORVANE_WARNINGS_AS_ERRORS
# each warning fails the build (a target property, so that
# cmake --compile-no-warning-as-error still lets a build through). Code
# from elsewhere built into the tree (GoogleTest's sources, in cross
# builds) keeps its own warning flags and is never failed by them.
set(QUORVANE_WARNING_FLAGS -Wall -Wextra -Wshadow)

# Called once, at the end of the top-level CMakeLists.txt, when every
# target exists.
function(quorvane_warnings)
  quorvane_own_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    # Before the target's own options, so that one of them can still turn
    # a warning off.
    target_compile_options(${target} BEFORE PRIVATE ${QUORVANE_WARNING_FLAGS})
    set_property(TARGET ${target} PROPERTY COMPILE_WARNING_AS_ERROR ${QUORVANE_WARNINGS_AS_ERRORS})
  endforeach()
endfunction()

# The targets that compile sources, defined in DIR or a folder added below
# it that lies in this source tree.
function(quorvane_own_targets dir out_var)
  set(own)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_property(type TARGET ${target} PROPERTY TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      list(APPEND own ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${subdir} NORMALIZE inside)
    if(inside)
      quorvane_own_targets(${subdir} sub_own)
      list(APPEND own ${sub_own})
    endif()
  endforeach()
  set(${out_var} ${own} PARENT_SCOPE)
endfunction()
