/*
 * Finds the device track for a given track and hands it to the editor switch that the program
 * installed.
 */
#include "editor/tracks/plugin_editor_command.h"

#include "model/arrangement/arrangement.h"
#include "model/devices/device_object_casts.h"
#include "model/tracks/track.h"

PluginEditorSwitch& ThePluginEditorSwitch() noexcept {
  // Made on the first call, so start-up code can set it whatever the order of static
  // initialisation. It stays empty until then.
  static PluginEditorSwitch editorSwitch;
  return editorSwitch;
}

Track* FindDeviceTrackAbove(Track& track) noexcept {
  Track* t = &track;
  while (t != nullptr && t->GetDeviceMap() == nullptr) t = t->GetParent();
  return t;
}

void TogglePluginEditor(LockToken& token, Track& track) {
  Track* device = FindDeviceTrackAbove(track);
  const DeviceMap* map = device != nullptr ? AsDeviceMap(device->GetDeviceMap()) : nullptr;
  Arrangement* arrangement = track.GetArrangement();
  if (map == nullptr || !map->IsPluginOrReWire() || arrangement == nullptr) return;
  // An empty function tests false, which makes the command do nothing.
  if (const PluginEditorSwitch& toggle = ThePluginEditorSwitch()) toggle(token, *arrangement, *device);
}
