# Shared by the macOS toolchains: Debian's clang 14 and LLVM's Mach-O
# linkers, with no macOS SDK. The including file gives QUORVANE_DARWIN_TRIPLE,
# QUORVANE_DARWIN_MIN_OS, QUORVANE_DARWIN_LINKER, QUORVANE_DARWIN_LINK_FLAGS
# and QUORVANE_DARWIN_HOST_PREFIX, and may set
# QUORVANE_DARWIN_STAND_IN_DYLIBS and QUORVANE_DARWIN_STRIP_COMPACT_UNWIND
# (mex/macos/module.cmake and macos_rules.cmake read them).
set(CMAKE_SYSTEM_NAME Darwin)

set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET ${QUORVANE_DARWIN_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${QUORVANE_DARWIN_TRIPLE})
set(CMAKE_OSX_DEPLOYMENT_TARGET ${QUORVANE_DARWIN_MIN_OS})
set(CMAKE_AR /usr/bin/llvm-ar-14)
set(CMAKE_RANLIB /usr/bin/llvm-ranlib-14)
set(CMAKE_OBJCOPY /usr/bin/llvm-objcopy-14)
set(CMAKE_LINKER ${QUORVANE_DARWIN_LINKER})

# Without an SDK nothing can be linked into a test program, so CMake's
# compiler checks stop at a static library.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# No SDK: the build machine's own /usr/include must never be read (it is
# Linux's). The C++ headers are LLVM's libc++ (Debian package libc++-14-dev);
# of them only the ones that need no C library work here, which is all the
# module includes (<cstddef>, <cstdint>); the C headers are clang's own.
set(QUORVANE_LIBCXX_HEADERS /usr/lib/llvm-14/include/c++/v1)
if(NOT EXISTS ${QUORVANE_LIBCXX_HEADERS}/cstdint)
  message(FATAL_ERROR "macOS builds need libc++'s headers: install libc++-14-dev")
endif()
set(CMAKE_C_FLAGS_INIT "-nostdlibinc")
set(CMAKE_CXX_FLAGS_INIT "-nostdlibinc -isystem ${QUORVANE_LIBCXX_HEADERS}")

set(CMAKE_FIND_ROOT_PATH ${CMAKE_BINARY_DIR}/no-sdk)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Bundles are linked by the Mach-O linker itself (macos_rules.cmake).
set(CMAKE_USER_MAKE_RULES_OVERRIDE ${CMAKE_CURRENT_LIST_DIR}/macos_rules.cmake)
