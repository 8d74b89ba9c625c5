# Link and compile rules for the macOS toolchains (see macos.cmake).

# Bundles are linked by calling the Mach-O linker directly: the compiler
# driver would look for an SDK, add libraries of its own and read search
# paths from the build machine's environment.
string(JOIN " " quorvane_darwin_link_flags ${QUORVANE_DARWIN_LINK_FLAGS})
foreach(lang C CXX)
  set(CMAKE_${lang}_CREATE_SHARED_MODULE
      "${QUORVANE_DARWIN_LINKER} ${quorvane_darwin_link_flags} -bundle <LINK_FLAGS> -o <TARGET> <OBJECTS> <LINK_LIBRARIES>")
endforeach()

# The older linker crashes on compact unwind entries, so each object loses
# them after compiling. Its DWARF unwind tables (__eh_frame, emitted for
# every function on x86) stay, so a host that throws through the module on
# error can still unwind it. The stripping wraps the compiler as a
# launcher rather than following it in the compile rule: CMake writes no
# compile_commands.json entry for a rule of two commands, and leaves the
# launcher out of the one it writes.
if(QUORVANE_DARWIN_STRIP_COMPACT_UNWIND)
  set(CMAKE_CXX_COMPILER_LAUNCHER
      sh ${CMAKE_CURRENT_LIST_DIR}/strip_compact_unwind.sh ${CMAKE_OBJCOPY})
endif()
