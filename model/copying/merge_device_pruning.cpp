// Removing from the source what the target already has, and, on request,
// the device mappings no merged content uses.
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/copying/merge_state.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"

namespace {

bool LiesInFolderNamed(const DatabaseObject& object, const std::wstring& name) {
  for (const DatabaseObject* a = object.GetParent(); a != nullptr; a = a->GetParent())
    if (a->GetType() == ObjectType::Folder && a->GetName() == name) return true;
  return false;
}

// Whether an unused mapping stays when only the skip options are given.
bool StaysUnused(const MergeState& state, const DeviceMap& map) {
  const MergeOptions& o = state.options;
  if (map.IsMidiInputMap() || map.IsAudioInputMap() || map.IsAudioOutputMap()) return !o.skipPortMaps;
  // A mapping with a MIDI output is decided here, so skipPluginMaps has no effect on it, even for
  // a plug-in.
  if (map.HasMidiOutput())
    return !(o.skipPortMaps && LiesInFolderNamed(map, GetText(text_id::text_folder_midioutputs)));
  return !(o.skipPluginMaps && map.GetKind() == DeviceMapKind::PluginFile);
}

}  // namespace

void DropMatchedDuplicates(MergeState& state) {
  LockToken& token = state.token;
  auto maps = CollectOfType(state.source, ObjectType::DeviceMap);
  std::vector<DatabaseObject*> remaining;
  // Going from the back removes an object listed after its ancestor before that ancestor.
  for (auto m = maps.rbegin(); m != maps.rend(); ++m) {
    if (state.IsPaired(*m)) (*m)->DissolveAndPrune(token);
    else remaining.push_back(*m);
  }
  // Must come before the paired definitions are deleted below. An unpaired mapping whose
  // definition is paired would otherwise still point at the deleted one; it now uses the target's
  // counterpart.
  for (DatabaseObject* m : remaining) {
    auto* map = static_cast<DeviceMap*>(m);
    if (DatabaseObject* definition = state.CounterpartOf(map->GetDeviceDefinition()))
      map->SetDeviceDefinition(token, static_cast<DeviceDefinition*>(definition));
  }
  auto definitions = CollectOfType(state.source, ObjectType::DeviceDefinition);
  for (auto d = definitions.rbegin(); d != definitions.rend(); ++d)
    if (state.IsPaired(*d)) (*d)->DeleteAndPrune(token);
  auto sounds = CollectOfType(state.source, ObjectType::Sound);
  for (auto s = sounds.rbegin(); s != sounds.rend(); ++s)
    if (state.IsPaired(*s)) (*s)->DissolveAndPrune(token);
}

// Expects the keep set to hold what the merged content uses already; the first loop only adds to
// it.
void FilterUnusedDevices(MergeState& state) {
  LockToken& token = state.token;
  auto maps = CollectOfType(state.source, ObjectType::DeviceMap);
  for (DatabaseObject* m : maps) {
    if (state.IsKept(m)) continue;
    const auto& map = static_cast<const DeviceMap&>(*m);
    const DeviceDefinition* definition = map.GetDeviceDefinition();
    // Tested before the options, so neither keepOnlyUsed nor a skip option can drop a mapping
    // whose definition is kept.
    if (definition != nullptr && state.IsKept(definition)) {
      state.keep.insert(m);
    } else if (!state.options.keepOnlyUsed && StaysUnused(state, map)) {
      state.KeepWithDefinition(m);
    }
  }
  // Removal waits until the loop above has settled every mapping. Mappings go before definitions,
  // so a dropped mapping is gone before the definition it names is deleted.
  for (auto m = maps.rbegin(); m != maps.rend(); ++m)
    if (!state.IsKept(*m)) (*m)->DissolveAndPrune(token);
  auto definitions = CollectOfType(state.source, ObjectType::DeviceDefinition);
  for (auto d = definitions.rbegin(); d != definitions.rend(); ++d)
    if (!state.IsKept(*d)) (*d)->DeleteAndPrune(token);
}
