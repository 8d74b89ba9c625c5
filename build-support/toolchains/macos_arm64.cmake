# macOS arm64 (Apple Silicon): quorvane.mexmaca64, linked by lld 14 against
# text stubs. lld signs arm64 output ad hoc by itself, which Apple Silicon
# requires of all code it runs.
set(CMAKE_SYSTEM_PROCESSOR arm64)
set(QUORVANE_DARWIN_TRIPLE arm64-apple-macos11)
set(QUORVANE_DARWIN_MIN_OS 11.0)
set(QUORVANE_DARWIN_LINKER /usr/bin/ld64.lld-14)
set(QUORVANE_DARWIN_LINK_FLAGS -arch arm64 -platform_version macos 11.0 11.0)
# The host libraries through the run path the host supplies.
set(QUORVANE_DARWIN_HOST_PREFIX @rpath)
include(${CMAKE_CURRENT_LIST_DIR}/macos.cmake)

# Both compilers fuse multiply and add on arm64 unless told not to; the
# module's numeric flags (-ffp-contract=off) tell them, and the no-FMA shape
# check reads the file to be sure.
