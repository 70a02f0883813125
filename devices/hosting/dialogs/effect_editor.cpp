/*
 * Keeps an effect editor's links to its plug-in instance and track, and gives derived editors a
 * sizing rule, SizeForMinimum, with ApplySize to take the result.
 */
#include "devices/hosting/dialogs/effect_editor.h"

#include <algorithm>

#include "devices/hosting/hosted_device.h"
#include "model/tracks/track.h"

EffectEditor::EffectEditor(HostedDevice* instance, Track* track, EffectEditorMode mode) : mode_(mode) {
  if (instance != nullptr) instance_.Set(instance);
  if (track != nullptr) track_.Set(track);
}

EffectEditor::~EffectEditor() {
  track_.Reset();
  instance_.Reset();
}

void EffectEditor::Destroy() {
  instance_.Reset();
  track_.Reset();
  // The editor must have been allocated with new, and no member may be touched after this.
  delete this;
}

HostedDevice* EffectEditor::Instance() const { return static_cast<HostedDevice*>(instance_.Get()); }

Track* EffectEditor::EditedTrack() const { return static_cast<Track*>(track_.Get()); }

PixelSize EffectEditor::SizeForMinimum(PixelSize available, bool fill, PixelSize fallback,
                                       std::int32_t minimumHeight, std::int32_t spacing) const {
  if (minimumHeight <= available.height)
    return {available.width, std::max(minimumHeight, fill ? available.height : 0)};
  // With a minimum of 300, an available and fallback height of 200 and spacing 4, a rack editor
  // takes 292 and a plug-in window 300.
  const std::int32_t least = mode_ == EffectEditorMode::PluginWindow ? minimumHeight : minimumHeight - 2 * spacing;
  return {fallback.width, std::max(least, fallback.height)};
}

void EffectEditor::ApplySize(PixelSize size) {
  if (size.width == RectRef().width && size.height == RectRef().height) {
    OnResized();
    return;
  }
  SetSize(size.width, size.height);
}
