#pragma once
// Library presets from the selected SysEx events of an arrangement: each
// event whose track leads to a device mapping with a definition gives its
// bytes to a preset of kind 6 for that definition. The caller holds the
// project lock exclusively.

#include <memory>

#include "core/project_lock.h"

class Arrangement;
class DeviceDefinition;
class Preset;

// One preset named "<definition> Preset": from the last qualifying event,
// or (combined) from the bytes of all of them in order with the first
// one's definition; none without a qualifying event.
struct SysExPreset {
  std::unique_ptr<Preset> preset;
  DeviceDefinition* definition = nullptr;
};
SysExPreset MakeSysExPreset(LockToken& token, Arrangement& arrangement, bool combined);
// One preset per qualifying event, "<definition> Preset <n>" from 1, each
// in its definition's library folder at once; the count made.
int MakeSysExPresets(LockToken& token, Arrangement& arrangement);
// Puts the preset into the definition's library folder and marks it active.
void AttachToLibrary(LockToken& token, std::unique_ptr<Preset> preset, DeviceDefinition& definition);
