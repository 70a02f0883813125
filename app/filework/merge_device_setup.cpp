#include "app/filework/merge_device_setup.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "core/text/text_compare.h"
#include "engine/settings/interface_settings.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"

namespace {

constexpr int kHighestNumber = 98;

template <class T>
std::vector<T*> AllOfType(const DatabaseObject& root, ObjectType type) {
  std::vector<T*> found;
  for (DatabaseObject* o = root.FindFirst(type); o != nullptr; o = DatabaseObject::FindNext(&root, o))
    found.push_back(static_cast<T*>(o));
  return found;
}

DeviceDefinition* FindDefinitionNamed(const DatabaseObject& project, const std::wstring& name) {
  for (DeviceDefinition* d : AllOfType<DeviceDefinition>(project, ObjectType::DeviceDefinition))
    if (d->GetName() == name) return d;
  return nullptr;
}

void ShareDefinitions(LockToken& token, const DatabaseObject& project, DatabaseObject& imported) {
  const std::vector<DeviceMap*> maps = AllOfType<DeviceMap>(imported, ObjectType::DeviceMap);
  for (DeviceDefinition* own : AllOfType<DeviceDefinition>(imported, ObjectType::DeviceDefinition)) {
    DeviceDefinition* shared = FindDefinitionNamed(project, own->GetName());
    if (shared == nullptr) continue;
    for (DeviceMap* map : maps)
      if (map->GetDeviceDefinition() == own) map->SetDeviceDefinition(token, shared);
    if (own != &imported && !own->GetTypeMask().Meets(TypeMask::Of(ObjectType::DeviceDefinition))) own->Delete(token);
  }
}

void ChoosePorts(LockToken& token, DeviceMap& map, const InterfaceSettings& interfaces, const DeviceSetupChoice& choice) {
  if (map.HasMidiInput()) {
    if (choice.midiInputIndex == -1)
      map.DisableMidiInput(token);
    else if (choice.midiInputIndex >= 0 && std::size_t(choice.midiInputIndex) < interfaces.midiInputs.size())
      map.SetMidiInputPort(token, interfaces.midiInputs[std::size_t(choice.midiInputIndex)].name);
  }
  if (map.HasMidiOutput()) {
    if (choice.midiOutputIndex == -1)
      map.DisableMidiOutput(token);
    else if (choice.midiOutputIndex >= 0 && std::size_t(choice.midiOutputIndex) < interfaces.midiOutputs.size())
      map.SetMidiOutputPort(token, interfaces.midiOutputs[std::size_t(choice.midiOutputIndex)].name);
  }
}

std::uint16_t ShiftedChannel(std::uint16_t first, int offset) {
  return std::uint16_t(std::clamp<long>(long(first) + offset, 0, 0xFFFF));
}

void ChooseAudioChannels(LockToken& token, DeviceMap& map, const DeviceSetupChoice& choice) {
  if (!map.UsesAudio()) return;
  if (choice.audioInputOffset == -1)
    map.SetAudioInputChannels(token, 0, 0);
  else
    map.SetAudioInputChannels(token, map.GetInputLayout(), ShiftedChannel(map.GetFirstInputChannel(), choice.audioInputOffset));
  if (choice.audioOutputOffset == -1)
    map.SetAudioOutputChannels(token, 0, 0);
  else
    map.SetAudioOutputChannels(token, map.GetOutputLayout(),
                               ShiftedChannel(map.GetFirstOutputChannel(), choice.audioOutputOffset));
  if (map.GetInputLayout() == 0 && map.GetOutputLayout() == 0 && map.UsesAudioInterface()) map.DisableAudio(token);
}

bool ProjectHasMapNamed(const std::vector<DeviceMap*>& projectMaps, const std::wstring& name) {
  return std::any_of(projectMaps.begin(), projectMaps.end(), [&](const DeviceMap* m) { return m->GetName() == name; });
}

std::wstring NumberedMapName(const std::wstring& name, int n) { return fmt::format(L"{} #{}", name, n); }

// 1 + the highest number among the project's mappings that count as the
// same device, 0 when there is none.
template <class Same>
int NextNumber(const std::vector<DeviceMap*>& projectMaps, Same&& same) {
  int highest = -1;
  for (const DeviceMap* m : projectMaps)
    if (same(*m)) highest = std::max(highest, int(m->GetIndex()));
  return std::min(highest + 1, kHighestNumber);
}

void NameAndNumber(LockToken& token, DeviceMap& map, const std::vector<DeviceMap*>& projectMaps) {
  const std::wstring name = map.GetName();
  if (map.GetIndex() < 0) {
    int n = 1;
    std::wstring candidate = name;
    while (ProjectHasMapNamed(projectMaps, candidate)) candidate = NumberedMapName(name, ++n);
    if (n > 1) map.SetName(token, candidate);
  } else if (map.GetKind() == DeviceMapKind::PluginFile) {
    const int n = NextNumber(projectMaps, [&](const DeviceMap& m) {
      return m.GetKind() == DeviceMapKind::PluginFile && m.GetPluginId() == map.GetPluginId() &&
             EqualsIgnoringCase(m.GetDevicePath(), map.GetDevicePath());
    });
    const std::wstring path = map.GetDevicePath();
    map.SetPluginFile(token, path, map.GetPluginId(), n);
    if (n > 0) map.SetName(token, NumberedMapName(name, n + 1));
  } else if (map.GetKind() == DeviceMapKind::Interface) {
    const int n = NextNumber(projectMaps, [&](const DeviceMap& m) {
      return m.GetKind() == DeviceMapKind::Interface && m.GetDeviceDefinition() == map.GetDeviceDefinition();
    });
    map.SetInterfaceIndex(token, n);
    if (n > 0) map.SetName(token, NumberedMapName(name, n + 1));
  }
}

}  // namespace

void MergeDeviceSetup(LockToken& token, DatabaseObject& project, DatabaseObject& imported,
                      const InterfaceSettings& interfaces, const DeviceSetupChoice& choice) {
  ShareDefinitions(token, project, imported);
  const std::vector<DeviceMap*> projectMaps = AllOfType<DeviceMap>(project, ObjectType::DeviceMap);
  for (DeviceMap* map : AllOfType<DeviceMap>(imported, ObjectType::DeviceMap)) {
    ChoosePorts(token, *map, interfaces, choice);
    ChooseAudioChannels(token, *map, choice);
    NameAndNumber(token, *map, projectMaps);
  }
}
