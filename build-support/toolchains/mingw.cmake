# Shared by the two Windows toolchains: Debian's mingw-w64 cross compilers,
# given QUORVANE_MINGW_TRIPLE by the including file.
set(CMAKE_SYSTEM_NAME Windows)

# The POSIX-threads flavour: with Win32 threads GCC 12's C++ library has no
# std::mutex, which GoogleTest needs. The module itself uses no threads and
# imports nothing of winpthreads (its shape test checks).
set(CMAKE_C_COMPILER ${QUORVANE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORVANE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUORVANE_MINGW_TRIPLE}-windres)
# Writes the import libraries for the host's DLLs (mex/windows).
set(CMAKE_DLLTOOL ${QUORVANE_MINGW_TRIPLE}-dlltool)
set(CMAKE_OBJDUMP ${QUORVANE_MINGW_TRIPLE}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${QUORVANE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under Wine, in a prefix of the build tree's own: one made
# before 32-bit Wine was installed could not run 32-bit programs. The
# top-level build hands its sub-builds one shared prefix.
if(NOT QUORVANE_WINE_PREFIX)
  set(QUORVANE_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/../wine-run.sh ${QUORVANE_WINE_PREFIX})
