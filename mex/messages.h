// Every message the modules report, in one place: callers match on these
// texts, so they are part of the interface and never change.
#ifndef QUORVANE_MEX_MESSAGES_H
#define QUORVANE_MEX_MESSAGES_H

namespace messages {

// The nine argument-check messages, in the order the checks run.
const char *const tooManyInputs = "Too many inputs arguments.";
const char *const tooFewInputs = "At least 5 inputs required.";
const char *const tooManyOutputs = "Too many output arguments.";
const char *const delaysComplex = "Input parameter no. 2 must be real.";
const char *const signalChannels = "Input signal must have length(m) channels.";
const char *const filterRows = "Absorption filter coefficient matrices must have length(m) rows.";
const char *const filterComplex = "Absorption filter coefficient matrices must be real.";
const char *const feedbackSize = "Feedbackmatrix must be of size length(m) x length(m).";
const char *const feedbackComplex = "Feedbackmatrix must be real.";

// Refusals of inputs the loop cannot run safely.
const char *const notFullDouble[5] = {
    "Input parameter no. 1 must be a full double matrix.",
    "Input parameter no. 2 must be a full double matrix.",
    "Input parameter no. 3 must be a full double matrix.",
    "Input parameter no. 4 must be a full double matrix.",
    "Input parameter no. 5 must be a full double matrix.",
};
const char *const delaysMissing = "Input parameter no. 2 has rows but no columns.";
const char *const delaysOutOfRange = "Delays must be finite, at least 0 and below 2^31 samples.";
const char *const denominatorEmpty = "Absorption filter denominator must have at least one column.";
const char *const dimensionTooLarge = "Input dimensions must be below 2^31.";
const char *const networkTooLarge = "Signal length, filter lengths and delays are too large.";

// quorvane_stream's refusals of its sixth argument, the state.
const char *const stateNotArray =
    "State must be a real double column vector returned by quorvane_stream.";
const char *const stateDamaged = "State is damaged or was not made by quorvane_stream.";
const char *const stateOtherNetwork =
    "State belongs to a network of other delays, filter lengths or number of lines.";

}  // namespace messages

#endif
