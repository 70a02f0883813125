/*
 * Owns the single signal set; Destroy nulls the pointer, so Get reports the absence and Create can
 * run again.
 */
#include "model/objects/model_signals.h"

namespace {
ModelSignals* instance = nullptr;
}

void ModelSignals::Create() {
  if (instance == nullptr) instance = new ModelSignals();
}

void ModelSignals::Destroy() {
  delete instance;
  instance = nullptr;
}

ModelSignals* ModelSignals::Get() noexcept { return instance; }
