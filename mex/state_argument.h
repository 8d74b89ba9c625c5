// The checks of quorvane_stream's state, after the five arguments have
// passed arguments.h's: written once for every host, like those.
//
// The state is judged before anything past its fixed fields is read
// (core/network_state.h): a state of the wrong class or shape, a damaged or
// hand-made one and one of another network each get their own message,
// never a read out of bounds. An absent or empty state is silence.
#ifndef QUORVANE_MEX_STATE_ARGUMENT_H
#define QUORVANE_MEX_STATE_ARGUMENT_H

#include <cstddef>
#include <cstdint>

#include "core/network_state.h"
#include "mex/arguments.h"
#include "mex/messages.h"

// Whether a network's state (S doubles) fits a host array and memory: S
// at most 2^31 - 1 and 8*S bytes representable. A network within the
// loop's limits can still have a longer state (long filters).
inline bool networkStateFits(const CheckedCall &call) {
  const std::uint64_t length = networkStateLength(call.L, call.d, call.Nb, call.Na);
  return length <= std::uint64_t(INT32_MAX) &&
         length <= static_cast<std::uint64_t>(SIZE_MAX) / sizeof(double);
}

// Null when the call may run, with *historyIn set to the state's history,
// or to null for silence. state is null when the caller gave none.
inline const char *checkStateArgument(const ArgumentView *state, const CheckedCall &call,
                                      const double **historyIn) {
  *historyIn = nullptr;
  if (!networkStateFits(call)) return messages::networkTooLarge;
  if (state == nullptr) return nullptr;
  const bool empty = state->rows == 0 || state->cols == 0;
  if (!state->isFullDouble || state->isComplex) return messages::stateNotArray;
  if (empty) return nullptr;
  switch (
      checkNetworkState(state->real, state->rows, state->cols, call.L, call.d, call.Nb, call.Na)) {
    case stateFits: break;
    case stateNotAnArray: return messages::stateNotArray;
    case stateDamaged: return messages::stateDamaged;
    case stateOfOtherNetwork: return messages::stateOtherNetwork;
  }
  *historyIn = state->real + stateHeaderLength(call.L);
  return nullptr;
}

#endif
