#pragma once
// Which host-drawn editor a plug-in gets: the own plug-ins their own
// editors (the mixer rack only the equaliser's), every other plug-in the
// generic one. The equaliser's editor follows pointers the plug-in hands
// out, so it is given only to a plug-in whose whole identity matches.

#include <cstdint>
#include <string>

#include "devices/hosting/dialogs/effect_editor.h"

class HostedDevice;

struct PluginIdentity {
  std::int32_t uniqueId = 0;
  std::int32_t version = 0;
  std::wstring vendor;
  std::wstring product;
  std::int32_t parameterCount = 0;
};

enum class BuiltInEditorKind { Generic, Equalizer, Pitch, Reverb };

constexpr std::int32_t kOwnEffectVersion = 1000;

PluginIdentity IdentityOf(HostedDevice& instance);
// Whether the identity is that of the program's own equaliser in full.
bool IsTrustedEqualizer(const PluginIdentity& identity);
BuiltInEditorKind ChooseBuiltInEditor(const PluginIdentity& identity, EffectEditorMode mode);

// Installs the chooser CreateEffectEditor asks (TheEffectEditorServices
// must be filled first).
void InstallEffectEditorChooser();
