#include "devices/hosting/dialogs/effect_editor_factory.h"

EffectEditorChooser& TheEffectEditorChooser() {
  static EffectEditorChooser chooser;
  return chooser;
}

EffectEditor* CreateEffectEditor(LockToken& token, Track& track, EffectEditorMode mode) {
  const EffectEditorChooser& chooser = TheEffectEditorChooser();
  return chooser ? chooser(token, track, mode) : nullptr;
}
