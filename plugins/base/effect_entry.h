#pragma once

// The body of a plug-in DLL's entry point: asks the host for its version,
// and creates one effect object when it answers; the effect deletes itself
// at effClose.

#include "plugins/vst2/vst2.h"

#include <new>

template <class Effect>
AEffect* StartEffect(audioMasterCallback host) noexcept {
  if (host == nullptr) return nullptr;
  try {
    if (host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    Effect* effect = new (std::nothrow) Effect(host);
    return effect != nullptr ? effect->getAeffect() : nullptr;
  } catch (...) {
    return nullptr;
  }
}
