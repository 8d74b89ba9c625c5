/*
 * Opens a shared library by path and looks up one exported function, on Windows or through dlopen
 * elsewhere. On failure it returns null and writes the reason through error, which must therefore
 * point to a string; on success error is left untouched.
 */
#include "module_loader.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

StandinEntry loadModuleEntry(const std::string &path, const std::string &entryName,
                             std::string *error) {
#if defined(_WIN32)
  HMODULE module = LoadLibraryA(path.c_str());
  if (module == nullptr) {
    *error = "LoadLibraryA failed for " + path + " (error " + std::to_string(GetLastError()) + ")";
    return nullptr;
  }
  FARPROC entry = GetProcAddress(module, entryName.c_str());
  if (entry == nullptr) {
    *error = "no " + entryName + " in " + path;
    return nullptr;
  }
  // Going through the plain void (*)() type avoids compiler warnings about casting between
  // unrelated function types.
  return reinterpret_cast<StandinEntry>(reinterpret_cast<void (*)()>(entry));
#else
  // RTLD_NOW: a host library call the stand-in lacks fails here, not later.
  void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    *error = dlerror();
    return nullptr;
  }
  void *entry = dlsym(module, entryName.c_str());
  if (entry == nullptr) {
    *error = "no " + entryName + " in " + path;
    return nullptr;
  }
  return reinterpret_cast<StandinEntry>(entry);
#endif
}
