// The MIDI mappings of a project from the configured MIDI ports.
#include <fmt/format.h>
#include <fmt/xchar.h>

#include "core/catalogue/text_catalogue.h"
#include "devices/audio/device_set_builder.h"
#include "engine/settings/interface_settings.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/objects/folder.h"
#include "model/project/project.h"

namespace {

constexpr std::uint32_t kMidiInputsText = 0x30032;
constexpr std::uint32_t kMidiOutputsText = 0x30033;
constexpr std::uint32_t kGenericDefinitionText = 0x30047;
constexpr std::uint32_t kMidiInText = 0x30051;
constexpr std::uint32_t kMidiOutText = 0x30052;
// Channels run from 0 to 15 in the calls below; only the displayed names count from 1.
constexpr std::int32_t kChannels = 16;

// The number is padded to two digits, so channel 0 of a port named "Keys" becomes "Keys | 01" and
// channel 15 becomes "Keys | 16".
std::wstring ChannelMappingName(const std::wstring& base, std::int32_t channel) {
  return fmt::format(L"{} | {:02d}", base, channel + 1);
}

// A port mapping's MIDI input: any port when only one is configured.
void ChooseInput(LockToken& token, DeviceMap& map, bool single, const std::wstring& port) {
  if (single)
    map.EnableMidiInput(token);
  else
    map.SetMidiInputPort(token, port);
}

// The definition is attached to the folder before its presets and parameters are made. The
// returned pointer is for linking output mappings to it.
DeviceDefinition* MakeGenericDefinition(LockToken& token, DatabaseObject& folder) {
  auto* definition = new DeviceDefinition();
  definition->SetName(token, GetText(kGenericDefinitionText));
  definition->AttachChild(token, folder, nullptr);
  definition->CreateMidiProgramPresets(token, true);
  DeviceSetBuilder::AppendChannelMessageParameters(token, *definition->GetMidiParametersFolder(token));
  CreatePolyPressureParameters(token, *definition);
  CreateControlChangeParameters(token, *definition);
  return definition;
}

}  // namespace

namespace DeviceSetBuilder {

void AppendChannelMessageParameters(LockToken& token, DatabaseObject& parameters) {
  // These are the MIDI status bytes of pitch bend, program change and channel pressure, with the
  // channel bits left at zero. They carry no note or controller number, so one parameter each is
  // enough.
  for (const std::uint8_t status : {std::uint8_t(0xE0), std::uint8_t(0xC0), std::uint8_t(0xD0)}) {
    auto* parameter = new Parameter();
    parameter->SetMidiMessage(token, status, 0);
    parameter->AttachChild(token, parameters, nullptr);
  }
}

bool UpdateMidiInputMappings(Project& project, LockToken& token, const InterfaceSettings& settings) {
  // Returning before the folder lookup keeps a project without MIDI inputs from gaining an empty
  // folder.
  if (settings.midiInputs.empty()) return false;
  DatabaseObject& folder = FindOrMakeFolder(token, *project.GetDevicesFolder(token), GetText(kMidiInputsText));
  const bool single = settings.midiInputs.size() == 1;
  for (const MidiInputEntry& port : settings.midiInputs) {
    auto* portMap = new DeviceMap();
    // A single port takes the catalogue's generic name, in line with ChooseInput, which then
    // ignores the port's own name.
    const std::wstring name = single ? GetText(kMidiInText) : port.name;
    portMap->SetName(token, name);
    ChooseInput(token, *portMap, single, port.name);
    portMap->AttachChild(token, folder, nullptr);
    // Each port gets one mapping without a channel filter and 16 filtered children, so two ports
    // make 2 × 17 = 34 mappings.
    for (std::int32_t c = 0; c < kChannels; ++c) {
      auto* channel = new DeviceMap();
      channel->SetName(token, ChannelMappingName(name, c));
      // The child states its input itself, with the same choice as its parent.
      ChooseInput(token, *channel, single, port.name);
      channel->SetMidiInputFilter(token, true, std::uint8_t(c), false);
      channel->AttachChild(token, *portMap, nullptr);
    }
  }
  return true;
}

bool UpdateMidiOutputMappings(Project& project, LockToken& token, const InterfaceSettings& settings) {
  if (settings.midiOutputs.empty()) return false;
  DatabaseObject& folder = FindOrMakeFolder(token, *project.GetDevicesFolder(token), GetText(kMidiOutputsText));
  // One definition serves the mappings of all ports and channels, so it is made once, before the
  // loops.
  DeviceDefinition* definition = MakeGenericDefinition(token, folder);
  const bool single = settings.midiOutputs.size() == 1;
  for (std::size_t j = 0; j < settings.midiOutputs.size(); ++j) {
    const MidiOutputEntry& port = settings.midiOutputs[j];
    DatabaseObject* parent = &folder;
    // With several ports each gets a subfolder under its own name; a single port's 16 mappings go
    // straight into the outputs folder.
    if (!single) parent = &AppendFolder(token, folder, port.name);
    const std::wstring base = single ? GetText(kMidiOutText) : port.name;
    for (std::int32_t c = 0; c < kChannels; ++c) {
      auto* map = new DeviceMap();
      map->SetDeviceDefinition(token, definition);
      // The index is the port's position in settings.midiOutputs, shared by its 16 mappings, so
      // the order of that list matters.
      map->SetInterfaceIndex(token, std::int32_t(j));
      map->SetName(token, ChannelMappingName(base, c));
      if (single)
        map->EnableMidiOutput(token);
      else
        map->SetMidiOutputPort(token, port.name);
      map->SetInstrument(token, true);
      map->SetMidiOutputChannel(token, std::uint8_t(c));
      // This carries the same zero-based channel as the output channel above: 9 for the mapping
      // whose name ends in "10".
      map->sysExVariable1 = std::uint8_t(c);
      map->AttachChild(token, *parent, nullptr);
    }
  }
  return true;
}

}  // namespace DeviceSetBuilder
