# Compile and link settings every shipped module shares.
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
    -fasynchronous-unwind-tables -Wall -Wextra)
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
