#include "core/signals/signal_state.h"

SignalState& Signals() noexcept {
  // Made on first use, so signals work during static initialisation, and
  // never destroyed, so signals with static storage may die in any order.
  static SignalState* const state = new SignalState;
  return *state;
}
