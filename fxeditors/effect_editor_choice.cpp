/*
 * Picks an editor in two steps. The instance's identity is first copied into plain values, and a
 * function of those values and the mode names the kind of editor. The installed chooser then turns
 * the kind into a new editor object, so the choice itself can be made without any plug-in or
 * window.
 */
#include "fxeditors/effect_editor_choice.h"

#include "devices/hosting/dialogs/effect_editor_factory.h"
#include "devices/hosting/hosted_device.h"
#include "fxeditors/eq_editor.h"
#include "fxeditors/effect_editor_services.h"
#include "fxeditors/generic_effect_editor.h"
#include "fxeditors/pitch_editor.h"
#include "fxeditors/reverb_editor.h"
#include "model/devices/own_effect_parameters.h"

PluginIdentity IdentityOf(HostedDevice& instance) {
  return {instance.GetUniqueId(), instance.GetVersion(), instance.GetVendorName(), instance.GetProductName(),
          instance.GetParameterCount()};
}

bool IsTrustedEqualizer(const PluginIdentity& identity) {
  // The id alone is not enough: the same id with another parameter count, for example, ends at the
  // generic editor.
  return identity.uniqueId == kOwnEqualizerId && identity.version == kOwnEffectVersion &&
         identity.vendor == HostedDevice::kOwnVendor && identity.product == L"Fenwa" &&
         identity.parameterCount == static_cast<std::int32_t>(kEqParameterCount);
}

BuiltInEditorKind ChooseBuiltInEditor(const PluginIdentity& identity, EffectEditorMode mode) {
  if (IsTrustedEqualizer(identity)) return BuiltInEditorKind::Equalizer;
  // Must follow the equaliser test, or the rack would lose that editor too. The pitch plug-in at
  // version 1000 gets Pitch outside the rack and Generic inside it.
  if (mode == EffectEditorMode::MixerRack || identity.version != kOwnEffectVersion) return BuiltInEditorKind::Generic;
  if (identity.uniqueId == kOwnPitchId) return BuiltInEditorKind::Pitch;
  if (identity.uniqueId == kOwnReverbId) return BuiltInEditorKind::Reverb;
  return BuiltInEditorKind::Generic;
}

void InstallEffectEditorChooser() {
  TheEffectEditorChooser() = [](LockToken& token, Track& track, EffectEditorMode mode) -> EffectEditor* {
    // Read at each call rather than at installation, so a findInstance set later is used. Without
    // one, or without an instance, the track gets no editor.
    const EffectEditorServices& services = TheEffectEditorServices();
    HostedDevice* instance = services.findInstance ? services.findInstance(token, track) : nullptr;
    if (instance == nullptr) return nullptr;
    switch (ChooseBuiltInEditor(IdentityOf(*instance), mode)) {
      case BuiltInEditorKind::Equalizer:
        return new EqEditor(instance, track, mode);
      case BuiltInEditorKind::Pitch:
        return new PitchEditor(instance, track, mode);
      case BuiltInEditorKind::Reverb:
        return new ReverbEditor(instance, track, mode);
      default:
        // Every plug-in without a built-in editor of its own gets the
        // generic one.
        return new GenericEffectEditor(token, instance, track, mode);
    }
  };
}
