// The entry point the host-level tests call: the real module file loaded
// from disk (host_tests_main.cpp), or, in the thread-sanitizer build, the
// gateway compiled into the test itself (linked_entry_main.cpp).
#ifndef QUORVANE_TESTS_FUZZ_TESTED_ENTRY_H
#define QUORVANE_TESTS_FUZZ_TESTED_ENTRY_H

#include "standin_host.h"

StandinEntry testedEntry();
void setTestedEntry(StandinEntry entry);

#endif
