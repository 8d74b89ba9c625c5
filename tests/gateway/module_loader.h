// Loads a module file the way the host does: by its path, then the entry
// point by name. The file stays loaded for the life of the process.
#ifndef QUORVANE_TESTS_MODULE_LOADER_H
#define QUORVANE_TESTS_MODULE_LOADER_H

#include <string>

#include "standin_host.h"

// The entry point `entryName` of the module at `path`, or null with `error`
// set.
StandinEntry loadModuleEntry(const std::string &path, const std::string &entryName,
                             std::string *error);

#endif
