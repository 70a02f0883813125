/*
 * Keeps two program-installed hooks, one that makes editors and one that finds a track's loaded
 * instance, and answers null or zero while the hook is empty.
 */
#include "devices/hosting/dialogs/effect_editor_factory.h"

#include "devices/hosting/hosted_device.h"

// Built on first use, so a hook can be installed even during static initialisation.
EffectEditorChooser& TheEffectEditorChooser() {
  static EffectEditorChooser chooser;
  return chooser;
}

EffectEditor* CreateEffectEditor(LockToken& token, Track& track, EffectEditorMode mode) {
  const EffectEditorChooser& chooser = TheEffectEditorChooser();
  // Calling an empty std::function would throw, hence the test.
  return chooser ? chooser(token, track, mode) : nullptr;
}

EffectInstanceLookup& TheEffectInstanceLookup() {
  static EffectInstanceLookup lookup;
  return lookup;
}

HostedDevice* FindEffectInstance(LockToken& token, const Track& track) {
  const EffectInstanceLookup& lookup = TheEffectInstanceLookup();
  return lookup ? lookup(token, track) : nullptr;
}

std::int32_t EditableParameterCount(LockToken& token, const Track& track) {
  HostedDevice* instance = FindEffectInstance(token, track);
  return instance != nullptr && !instance->IsFailed() ? instance->GetParameterCount() : 0;
}
