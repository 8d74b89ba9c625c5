# macOS x86-64: quorvane.mexmaci64, linked by lld 14 against text stubs.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QUORVANE_DARWIN_TRIPLE x86_64-apple-macos10.9)
set(QUORVANE_DARWIN_MIN_OS 10.9)
set(QUORVANE_DARWIN_LINKER /usr/bin/ld64.lld-14)
set(QUORVANE_DARWIN_LINK_FLAGS -arch x86_64 -platform_version macos 10.9 10.9)
# The host libraries through the run path the host supplies.
set(QUORVANE_DARWIN_HOST_PREFIX @rpath)
include(${CMAKE_CURRENT_LIST_DIR}/macos.cmake)
