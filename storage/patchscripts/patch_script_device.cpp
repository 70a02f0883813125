// The objects a patch-name script becomes: the device definition holding
// the programs, its MIDI parameters and the device's maps.

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/devices/channel_layout.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/objects/folder.h"
#include "storage/patchscripts/patch_script_import.h"

namespace {

constexpr const wchar_t* kUnknownName = L"Unknown";
constexpr int kMidiChannels = 16;

Folder* NewFolder(LockToken& token, const std::wstring& name, DatabaseObject& parent) {
  auto* folder = new Folder();
  folder->SetName(token, name);
  folder->AttachChild(token, parent, nullptr);
  return folder;
}

void AddParameter(LockToken& token, Folder& folder, std::uint8_t status, std::uint8_t number) {
  auto* parameter = new Parameter();
  parameter->SetMidiMessage(token, status, number);
  parameter->AttachChild(token, folder, nullptr);
}

// Pitch bend, channel pressure and the controllers 1..31 and 33..119: bank
// select and the channel-mode controllers are left out.
void AddMidiParameters(LockToken& token, DeviceDefinition& definition) {
  Folder& folder = *NewFolder(token, GetText(text_id::text_folder_parameters), definition);
  AddParameter(token, folder, 0xE0, 0);
  AddParameter(token, folder, 0xD0, 0);
  for (int n = 1; n <= 119; ++n) {
    if (n != 32) AddParameter(token, folder, 0xB0, static_cast<std::uint8_t>(n));
  }
}

DeviceMap* NewDeviceMap(LockToken& token, const std::wstring& name, DeviceDefinition& definition, Folder& folder) {
  auto* map = new DeviceMap();
  map->SetName(token, name);
  map->SetDeviceDefinition(token, &definition);
  map->SetInterfaceIndex(token, 0);
  map->SetInstrument(token, true);
  map->AttachChild(token, folder, nullptr);
  return map;
}

void AddDeviceMaps(LockToken& token, const std::wstring& deviceName, DeviceDefinition& definition,
                   DatabaseObject& parent) {
  Folder& folder = *NewFolder(token, deviceName, parent);
  DeviceMap& audio = *NewDeviceMap(token, deviceName, definition, folder);
  audio.EnableAudio(token);
  audio.SetAudioInputChannels(token, channel_layout::kStereo, 0);
  audio.SetAudioOutputChannels(token, channel_layout::kStereo, 0);
  for (int n = 1; n <= kMidiChannels; ++n) {
    DeviceMap& midi = *NewDeviceMap(token, fmt::format(L"{} MIDI {:02d}", deviceName, n), definition, folder);
    const auto channel = static_cast<std::uint8_t>(n - 1);
    midi.EnableMidiInput(token);
    midi.EnableMidiOutput(token);
    midi.SetMidiInputFilter(token, true, channel, false);
    midi.SetMidiOutputChannel(token, channel);
  }
}

}  // namespace

bool PatchScriptImport::BuildDevice(LockToken& token, Folder& parent) {
  if (manufacturer_.empty()) manufacturer_ = kUnknownName;
  if (deviceName_.empty()) deviceName_ = kUnknownName;
  Folder* programs = programs_;
  programs_ = nullptr;
  if (programs->GetFirstChild() == nullptr) {
    programs->Dissolve(token);
    return false;
  }
  auto* definition = new DeviceDefinition();
  definition->SetName(token, fmt::format(L"{} - {}", manufacturer_, deviceName_));
  definition->AttachChild(token, parent, nullptr);
  programs->AttachChild(token, *definition, nullptr);
  AddMidiParameters(token, *definition);
  AddDeviceMaps(token, deviceName_, *definition, parent);
  return true;
}
