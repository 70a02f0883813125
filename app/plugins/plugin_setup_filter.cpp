// Which plug-in mappings of a loaded set-up a project keeps: its mono and
// stereo variants or its surround variants.
#include <unordered_map>
#include <vector>

#include "app/plugins/plugin_database.h"
#include "engine/streams/channel_layout.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"

namespace {

struct DefinitionTally {
  std::int32_t kept = 0;
  std::int32_t keptWithAudio = 0;
  std::int32_t dropped = 0;
};

enum class SetupFilterMode { KeepAll, KeepSurround, KeepStereo };

// "Reverb | Stereo" and "Reverb Stereo" both become "Reverb".
std::wstring WithoutStereoEnding(const std::wstring& name) {
  static const std::wstring ending = L" Stereo";
  if (name.size() < ending.size() || name.compare(name.size() - ending.size(), ending.size(), ending) != 0) return name;
  std::size_t cut = name.size() - ending.size();
  if (cut >= 2 && name[cut - 1] == L'|' && name[cut - 2] == L' ') cut -= 2;
  return name.substr(0, cut);
}

// The object after at's subtree in pre-order below root.
DatabaseObject* NextAfterSetupSubtree(const DatabaseObject* root, DatabaseObject* at) {
  for (; at != nullptr && at != root; at = at->GetParent())
    if (DatabaseObject* next = at->NextSibling()) return next;
  return nullptr;
}

// Deletes each mapping below root that `drop` picks, walking on safely past
// the subtree of a deleted one (port mappings hold channel mappings).
template <class Drop>
void DeleteSetupMappings(LockToken& token, DatabaseObject& root, Drop drop) {
  for (DatabaseObject* at = root.GetFirstChild(); at != nullptr;) {
    if (at->GetType() == ObjectType::DeviceMap && drop(static_cast<DeviceMap&>(*at))) {
      DatabaseObject* next = NextAfterSetupSubtree(&root, at);
      at->Delete(token);
      at = next;
    } else {
      at = DatabaseObject::NextInPreOrder(&root, at);
    }
  }
}

}  // namespace

void FilterPluginSetup(LockToken& token, DatabaseObject& source, bool keepStereo, bool keepSurround,
                       bool projectHasSurround) {
  SetupFilterMode mode = SetupFilterMode::KeepStereo;
  if ((keepStereo && keepSurround) || (!keepStereo && !keepSurround && projectHasSurround))
    mode = SetupFilterMode::KeepAll;
  else if (keepSurround && !keepStereo)
    mode = SetupFilterMode::KeepSurround;

  std::unordered_map<const DatabaseObject*, DefinitionTally> tallies;
  for (DatabaseObject* at = &source; at != nullptr; at = DatabaseObject::NextInPreOrder(&source, at))
    if (at->GetType() == ObjectType::DeviceDefinition) tallies[at];
  DeleteSetupMappings(token, source, [&](DeviceMap& map) {
    DeviceDefinition* definition = map.GetDeviceDefinition();
    if (map.GetKind() != DeviceMapKind::PluginFile || definition == nullptr) return true;
    DefinitionTally& tally = tallies[definition];
    if (mode == SetupFilterMode::KeepAll || !map.HasAudioChannels()) {
      ++tally.kept;
      return false;
    }
    const bool wide = LayoutChannels(map.GetInputLayout()) > 2 || LayoutChannels(map.GetOutputLayout()) > 2;
    if (mode == SetupFilterMode::KeepSurround ? !wide : wide) {
      ++tally.dropped;
      return true;
    }
    ++tally.kept;
    ++tally.keptWithAudio;
    if (mode == SetupFilterMode::KeepStereo) map.SetName(token, WithoutStereoEnding(map.GetName()));
    return false;
  });
  std::vector<DatabaseObject*> gone;
  for (const auto& [definition, tally] : tallies)
    if (tally.kept == 0 || (tally.dropped > 0 && tally.keptWithAudio == 0)) gone.push_back(const_cast<DatabaseObject*>(definition));
  for (DatabaseObject* definition : gone) definition->Delete(token);
  DeleteSetupMappings(token, source, [](DeviceMap& map) { return map.GetDeviceDefinition() == nullptr; });
}
