#pragma once
// The four process-wide signals of the object model, created at start-up
// (the root-signals step) and destroyed at exit.

#include "core/signals/signal.h"

struct ModelSignals {
  Signal ParameterNameChanged;
  Signal EventsMuted;
  Signal EventsEdited;
  Signal MediaPathChanged;

  static void Create();
  static void Destroy();
  // The live set, or null outside Create .. Destroy.
  static ModelSignals* Get() noexcept;
  // Emits one of the signals; nothing happens while they do not exist.
  static void Emit(Signal ModelSignals::*which) {
    if (ModelSignals* s = Get()) (s->*which).Emit();
  }
};
