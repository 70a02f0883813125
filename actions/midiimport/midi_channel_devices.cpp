// Which device mapping plays each MIDI channel of an imported file.

#include "actions/midiimport/midi_file_import.h"
#include "model/devices/device_map.h"

namespace {

bool HasInterfaceIndex(const DeviceMap& map) { return map.GetIndex() >= 0; }

bool ReturnsAudio(const DeviceMap* map) {
  return map != nullptr && map->HasAudioChannels() && map->GetInputLayout() != 0;
}

// A mapping takes its MIDI output channel when that has none yet, or
// replaces one with audio channels when it has none itself.
void Claim(std::array<DeviceMap*, kMidiChannels>& maps, DeviceMap& map) {
  // The mask keeps the index below 16, so output channel 17 lands in entry 1. Once a mapping
  // without audio channels holds an entry, no later one displaces it, so between equals the first
  // in enumeration order wins.
  DeviceMap*& held = maps[map.GetOutputChannel() & 0x0F];
  if (held == nullptr || (held->HasAudioChannels() && !map.HasAudioChannels())) held = &map;
}

template <class Visit>
void ForEachDeviceMap(const DatabaseObject& root, Visit visit) {
  for (DatabaseObject* o = root.FindFirst(ObjectType::DeviceMap); o != nullptr; o = DatabaseObject::FindNext(&root, o))
    visit(static_cast<DeviceMap&>(*o));
}

}  // namespace

void MidiFileImport::AssignChannelDevices(const DatabaseObject& deviceRoot) {
  state_.channelMaps.fill(nullptr);
  state_.audioDeviceMap = nullptr;
  state_.needsMasterFrame = false;
  DeviceMap* fallback = nullptr;
  DeviceMap* reference = nullptr;
  ForEachDeviceMap(deviceRoot, [&](DeviceMap& map) {
    if (!map.IsInstrument()) return;
    if (!HasInterfaceIndex(map)) {
      if (map.IsPluginOrReWire() && fallback == nullptr) fallback = &map;
      if (map.HasMidiOutput()) Claim(state_.channelMaps, map);
    } else if (reference == nullptr) {
      reference = &map;
    }
  });
  // The second pass exists because mappings of the reference's device can come before the
  // reference in the enumeration. Claims from the first pass stay, unless Claim lets a mapping of
  // this device replace them.
  if (reference != nullptr) {
    DeviceMap* candidate = nullptr;
    ForEachDeviceMap(deviceRoot, [&](DeviceMap& map) {
      if (!map.IsSameDevice(*reference)) return;
      if (candidate == nullptr && ReturnsAudio(&map)) candidate = &map;
      // A device with neither MIDI output nor a plug-in mapping claims no channel and leaves
      // audioDeviceMap null, even when candidate is set.
      if (map.HasMidiOutput() || map.IsPluginOrReWire()) {
        Claim(state_.channelMaps, map);
        state_.audioDeviceMap = candidate;
      }
    });
  }
  // Unclaimed channels take the fallback before the audio test, so the fallback counts towards the
  // master frame too. It may be null, which ReturnsAudio accepts.
  for (DeviceMap*& map : state_.channelMaps) {
    if (map == nullptr) map = fallback;
    if (ReturnsAudio(map)) state_.needsMasterFrame = true;
  }
  if (state_.audioDeviceMap != nullptr) state_.needsMasterFrame = true;
}
