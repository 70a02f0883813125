#pragma once
// The toolkit's cache of generated control images as the application owns
// it: the knob images, emptied whenever the appearance changes, and the
// program's knob cache while it is open. GUI thread only.

#include "core/signals/signal.h"
#include "gui/knobs/knob_image_cache.h"

class ControlImageCache {
 public:
  // Connects the emptying to appearanceChanged and publishes the cache.
  ControlImageCache(Signal& appearanceChanged, KnobImageCache::Renderer renderer = RenderKnobImage);
  ~ControlImageCache() { Close(); }
  ControlImageCache(const ControlImageCache&) = delete;
  ControlImageCache& operator=(const ControlImageCache&) = delete;

  // Empties the cache (each entry's bitmap released), closes the callback
  // and withdraws the cache from the program; closing twice does nothing.
  void Close();

  KnobImageCache& Images() { return images_; }

 private:
  static void AppearanceChangedThunk(void* self) { static_cast<ControlImageCache*>(self)->images_.Clear(); }

  KnobImageCache images_;
  SignalCallback appearanceChanged_{this, &AppearanceChangedThunk};
};
