// The module's DLL entry point, in place of the MinGW C runtime's startup
// code (the module is linked with -nostartfiles).
//
// The module has no static data to construct, no thread-local storage and
// nothing to tear down, so there is nothing to start. The runtime's startup
// would bring what a module loaded into the host should not have: on every
// new thread of the host it resets the x87 control word (fninit), on x86 it
// looks for and pins libgcc_s_dw2-1.dll, and it keeps tables and a critical
// section of its own.
//
// The name is the linker's default DLL entry symbol, so no entry option is
// needed and the link cannot pick another.
extern "C" int __stdcall DllMainCRTStartup(void *module, unsigned long reason, void *reserved) {
  (void)module;
  (void)reason;
  (void)reserved;
  return 1;  // loading succeeds
}
