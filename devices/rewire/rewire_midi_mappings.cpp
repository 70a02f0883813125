// The MIDI mappings of the imported ReWire devices, one per event channel.
#include <fmt/format.h>
#include <fmt/xchar.h>

#include "core/catalogue/text_catalogue.h"
#include "devices/audio/device_set_builder.h"
#include "devices/rewire/rewire_host.h"
#include "devices/rewire/rewire_mappings.h"
#include "devices/rewire/rewire_text.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/objects/folder.h"
#include "model/project/project.h"

namespace {

constexpr std::uint32_t kMidiFolderText = 0x30036;
constexpr std::uint32_t kControllerText = 0x3005F;
// Covers controllers 0 to 119; MIDI keeps 120 to 127 for channel mode messages.
constexpr std::uint8_t kControllerParameters = 120;

// The ReWire mappings below the folder that take MIDI rather than audio, in
// tree order.
template <typename Visit>
void ForEachMidiMapping(DatabaseObject& folder, Visit visit) {
  // An input layout of 0 marks a MIDI mapping. The walk ends as soon as `visit` returns false.
  for (DatabaseObject* o = folder.FindFirstDeviceMap(); o != nullptr; o = DatabaseObject::FindNext(&folder, o)) {
    auto& map = static_cast<DeviceMap&>(*o);
    if (map.GetKind() == DeviceMapKind::ReWire && map.GetInputLayout() == 0 && !visit(map)) return;
  }
}

// Used for a device without any MIDI mapping yet. The parameters for channel messages come first,
// then one control change parameter per controller, each named by its number and ranging from 0 to
// 127.
DeviceDefinition& MakeDefinition(LockToken& token, DatabaseObject& folder, const std::wstring& name) {
  auto* definition = new DeviceDefinition();
  definition->SetName(token, name);
  definition->AttachChild(token, folder, nullptr);
  Folder* parameters = definition->GetMidiParametersFolder(token);
  DeviceSetBuilder::AppendChannelMessageParameters(token, *parameters);
  for (std::uint8_t controller = 0; controller < kControllerParameters; ++controller) {
    auto* parameter = new Parameter();
    parameter->SetKind(token, parameter_kind::kControlChange);
    parameter->SetControllerNumber(token, controller);
    parameter->SetRecordAsCurve(token, true);
    parameter->SetName(token, fmt::format(L"{} {}", GetText(kControllerText), controller));
    parameter->SetRange(token, 0, 127, 0, 0);
    parameter->AttachChild(token, *parameters, nullptr);
  }
  return *definition;
}

// Strict order by bus, then channel: bus 1 channel 0 sorts after bus 0 channel 15, while an equal
// pair does not sort after itself.
bool SortsAfter(const DeviceMap& map, const ReWireEventChannel& channel) {
  return map.GetReWireBus() > channel.bus ||
         (map.GetReWireBus() == channel.bus && map.GetOutputChannel() > channel.channel);
}

// Existing mappings are matched by bus and channel, so a renamed channel keeps its mapping. A
// mapping whose event channel is gone stays as it is.
void UpdateDevice(LockToken& token, DatabaseObject& folder, const std::wstring& deviceName,
                  const ReWireDeviceRecord& record) {
  DeviceDefinition* definition = nullptr;
  DatabaseObject* midiFolder = nullptr;
  // The first MIDI mapping found lends its definition and its folder to the new ones, so a second
  // run does not create either again.
  ForEachMidiMapping(folder, [&](DeviceMap& map) {
    definition = map.GetDeviceDefinition();
    midiFolder = map.GetParent();
    return false;
  });
  if (midiFolder == nullptr) {
    definition = &MakeDefinition(token, folder, deviceName);
    midiFolder = &DeviceSetBuilder::AppendFolder(token, folder, GetText(kMidiFolderText));
  }
  for (const auto& channel : record.eventChannels) {
    const std::wstring name = ReWireFieldText(channel->name, sizeof channel->name);
    DeviceMap* same = nullptr;
    DeviceMap* after = nullptr;
    // The tree is walked anew for each event channel, so mappings added a moment ago count too.
    // The walk goes to the end because the matching mapping may stand behind the first one that
    // sorts after it.
    ForEachMidiMapping(folder, [&](DeviceMap& map) {
      if (same == nullptr && map.GetReWireBus() == channel->bus && map.GetOutputChannel() == channel->channel)
        same = &map;
      if (after == nullptr && SortsAfter(map, *channel)) after = &map;
      return true;
    });
    // Only the name and the instrument flag follow the device; place and definition stay.
    if (same != nullptr) {
      same->SetName(token, name);
      same->SetInstrument(token, channel->instrument != 0);
      continue;
    }
    auto* map = new DeviceMap();
    map->SetName(token, name);
    map->SetDeviceDefinition(token, definition);
    map->SetReWireDevice(token, deviceName);
    map->StoreReWireBus(channel->bus);
    map->SetMidiOutputChannel(token, channel->channel);
    map->SetInstrument(token, channel->instrument != 0);
    // The new mapping goes in front of the first one that sorts after it: with channels 0 and 2
    // present, channel 1 is put before 2. It takes that mapping's own parent, which need not be
    // `midiFolder`. Without such a mapping it is appended.
    if (after != nullptr)
      map->AttachChild(token, *after->GetParent(), after);
    else
      map->AttachChild(token, *midiFolder, nullptr);
  }
}

}  // namespace

namespace DeviceSetBuilder {

// Works only on devices whose folder exists under the ReWire folder, so UpdateReWireMappings has
// to import a new device first.
void UpdateReWireMidiMappings(Project& project, LockToken& token, ReWireHost* host) {
  if (host == nullptr || host->DeviceCount() == 0) return;
  DatabaseObject* reWire = project.FindReWireFolder();
  if (reWire == nullptr) return;
  // Refreshed before any mapping is touched. If the engine fails to describe a device its list is
  // empty afterwards, and the loop below leaves that device's mappings alone.
  for (std::int32_t d = 0; d < host->DeviceCount(); ++d)
    if (host->Record(d)->IsOpen()) host->UpdateEventInfo(d);
  for (std::int32_t d = 0; d < host->DeviceCount(); ++d) {
    std::wstring name;
    std::int32_t channels = 0;
    host->GetDeviceInfo(d, name, channels);
    DatabaseObject* folder = FindChildFolder(*reWire, name);
    const ReWireDeviceRecord& record = *host->Record(d);
    if (folder == nullptr || record.eventChannels.empty()) continue;
    UpdateDevice(token, *folder, name, record);
  }
}

}  // namespace DeviceSetBuilder
