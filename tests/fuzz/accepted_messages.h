// The only ways a call may end in an error: one of the module's messages, as
// the README lists them, or the host's own out-of-memory error. Written out
// here rather than taken from the module's sources, so that a changed text
// in the module fails the fuzz run.
#ifndef QUORVANE_TESTS_FUZZ_ACCEPTED_MESSAGES_H
#define QUORVANE_TESTS_FUZZ_ACCEPTED_MESSAGES_H

#include <cstddef>
#include <cstring>

namespace fuzzcall {

struct NamedMessage {
  const char *name;  // how the corpus manifest names the outcome
  const char *text;
};

const NamedMessage moduleMessages[] = {
    {"tooManyInputs", "Too many inputs arguments."},
    {"tooFewInputs", "At least 5 inputs required."},
    {"tooManyOutputs", "Too many output arguments."},
    {"delaysComplex", "Input parameter no. 2 must be real."},
    {"signalChannels", "Input signal must have length(m) channels."},
    {"filterRows", "Absorption filter coefficient matrices must have length(m) rows."},
    {"filterComplex", "Absorption filter coefficient matrices must be real."},
    {"feedbackSize", "Feedbackmatrix must be of size length(m) x length(m)."},
    {"feedbackComplex", "Feedbackmatrix must be real."},
    {"xNotFullDouble", "Input parameter no. 1 must be a full double matrix."},
    {"mNotFullDouble", "Input parameter no. 2 must be a full double matrix."},
    {"bNotFullDouble", "Input parameter no. 3 must be a full double matrix."},
    {"aNotFullDouble", "Input parameter no. 4 must be a full double matrix."},
    {"ANotFullDouble", "Input parameter no. 5 must be a full double matrix."},
    {"delaysMissing", "Input parameter no. 2 has rows but no columns."},
    {"dimensionTooLarge", "Input dimensions must be below 2^31."},
    {"delaysOutOfRange", "Delays must be finite, at least 0 and below 2^31 samples."},
    {"denominatorEmpty", "Absorption filter denominator must have at least one column."},
    {"networkTooLarge", "Signal length, filter lengths and delays are too large."},
    {"stateNotArray", "State must be a real double column vector returned by quorvane_stream."},
    {"stateDamaged", "State is damaged or was not made by quorvane_stream."},
    {"stateOtherNetwork",
     "State belongs to a network of other delays, filter lengths or number of lines."},
};

// The messages only quorvane_stream gives, about its state: the last three.
inline bool isStateMessage(const char *text) {
  const std::size_t count = sizeof moduleMessages / sizeof moduleMessages[0];
  for (std::size_t i = count - 3; i < count; ++i)
    if (std::strcmp(moduleMessages[i].text, text) == 0) return true;
  return false;
}

const char *const hostOutOfMemory = "Out of memory.";

// The manifest name of a module message, or null when `text` is none of them.
inline const char *moduleMessageName(const char *text) {
  for (const NamedMessage &m : moduleMessages)
    if (std::strcmp(m.text, text) == 0) return m.name;
  return nullptr;
}

}  // namespace fuzzcall

#endif
