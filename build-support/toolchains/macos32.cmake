# macOS i386: quorvane.mexmaci. lld 14 has no i386 support; lld 13 still
# ships LLVM's older Mach-O linker, which does, but reads only real dylibs
# (no text stubs) and crashes on compact unwind entries.
set(CMAKE_SYSTEM_PROCESSOR i386)
set(QUORVANE_DARWIN_TRIPLE i386-apple-macosx10.6)
set(QUORVANE_DARWIN_MIN_OS 10.6)
set(QUORVANE_DARWIN_LINKER /usr/lib/llvm-13/bin/ld64.lld.darwinold)
set(QUORVANE_DARWIN_LINK_FLAGS -arch i386 -macosx_version_min 10.6 -sdk_version 10.6)
set(QUORVANE_DARWIN_STRIP_COMPACT_UNWIND ON)
# That linker reads no text stubs: it links against stand-in dylibs.
set(QUORVANE_DARWIN_STAND_IN_DYLIBS ON)
# 32-bit MATLAB on macOS loads the host libraries from beside its program.
set(QUORVANE_DARWIN_HOST_PREFIX @loader_path)
include(${CMAKE_CURRENT_LIST_DIR}/macos.cmake)

# Doubles in SSE2 registers: the x87 stack's wider intermediates would
# change results.
string(APPEND CMAKE_C_FLAGS_INIT " -msse2 -mfpmath=sse")
string(APPEND CMAKE_CXX_FLAGS_INIT " -msse2 -mfpmath=sse")
