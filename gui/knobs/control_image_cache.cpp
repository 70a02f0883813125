/*
 * Ties the knob images to the appearance signal and the program's cache; closing withdraws them
 * only while they are the published ones.
 */
#include "gui/knobs/control_image_cache.h"

ControlImageCache::ControlImageCache(Signal& appearanceChanged, KnobImageCache::Renderer renderer)
    : images_(renderer) {
  appearanceChanged_.ConnectTo(appearanceChanged);
  PublishKnobCache(&images_);
}

void ControlImageCache::Close() {
  if (&ProgramKnobCache() == &images_) PublishKnobCache(nullptr);
  appearanceChanged_.Close();
  appearanceChanged_.CancelPending();
  images_.Clear();
}
