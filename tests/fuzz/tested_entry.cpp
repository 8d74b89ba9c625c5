#include "tested_entry.h"

namespace {
StandinEntry entry = nullptr;  // set once before any test runs
}

StandinEntry testedEntry() { return entry; }
void setTestedEntry(StandinEntry e) { entry = e; }
