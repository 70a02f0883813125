#pragma once

#include "plugins/vst2/vst2.h"

// The fixed identity of one effect plug-in.
struct EffectIdentity {
  const char* effectName;
  const char* productString;
  const char* vendorString;
  VstInt32 uniqueId;
  VstInt32 version;
};
