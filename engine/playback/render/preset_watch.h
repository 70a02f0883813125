#pragma once
// Watches one track's preset while the routing stands, so that an edit of
// the preset's program or data (or of its name, for a hosted device) makes
// the render core chase it again.

#include "core/refs/object_ref.h"
#include "core/signals/signal.h"

struct PresetWatch {
  PresetWatch() {
    nameWatch.SetPriority(Signal::kImmediate);
    contentWatch.SetPriority(Signal::kImmediate);
  }
  ~PresetWatch() {
    nameWatch.Close();
    contentWatch.Close();
    track.Reset();
  }
  PresetWatch(const PresetWatch&) = delete;
  PresetWatch& operator=(const PresetWatch&) = delete;

  ObjectRef track;
  bool nameChanged = false;
  bool contentChanged = false;
  SignalCallback nameWatch{this, [](void* self) { static_cast<PresetWatch*>(self)->nameChanged = true; }};
  SignalCallback contentWatch{this, [](void* self) { static_cast<PresetWatch*>(self)->contentChanged = true; }};
};
