#pragma once
// The four process-wide signals of the object model, created at start-up
// (the root-signals step) and destroyed at exit.

#include <memory>

#include "model/model_signal.h"

struct ModelSignals {
  ModelSignal ParameterNameChanged;
  ModelSignal EventsMuted;
  ModelSignal EventsEdited;
  ModelSignal FilePathsChanged;

  static void Create();
  static void Destroy();
  // The live set, or null outside Create .. Destroy.
  static ModelSignals* Get() noexcept;
  // Emits one of the signals; nothing happens while they do not exist.
  static void Emit(ModelSignal ModelSignals::*which) noexcept {
    if (ModelSignals* s = Get()) (s->*which).Emit();
  }
};
