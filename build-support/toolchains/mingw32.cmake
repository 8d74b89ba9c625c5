# Windows x86: quorvane.mexw32.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(QUORVANE_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)

# Doubles in SSE2 registers, for the module and the tests' reference loop
# alike: the x87 stack's wider intermediates would change results.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
