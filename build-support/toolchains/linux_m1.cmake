# Linux aarch64 compiled as the Apple Silicon bundle is, for testing only:
# clang 14 for Apple's M1 processor (-mcpu=apple-m1, which the macOS arm64
# target implies), so that the kernels in quorvane.mexmaca64, which cannot
# run here, run under user-mode emulation in the same instructions. The
# identity test runs its module; its module is not shipped. Linked with
# Debian's aarch64 cross C library and GCC support files
# (g++-aarch64-linux-gnu).

# The system, root path and emulator are linux_aarch64's; only the
# compiler differs.
include(${CMAKE_CURRENT_LIST_DIR}/linux_aarch64.cmake)

set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET aarch64-linux-gnu)
set(CMAKE_CXX_COMPILER_TARGET aarch64-linux-gnu)
set(CMAKE_C_FLAGS_INIT "-mcpu=apple-m1")
set(CMAKE_CXX_FLAGS_INIT "-mcpu=apple-m1")
