#include "model/copying/merge_object_tree.h"

#include "model/copying/merge_state.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/sounds/sound.h"

void MergeState::KeepWithDefinition(DatabaseObject* object) {
  if (object == nullptr) return;
  keep.insert(object);
  const DatabaseObject* definition = object->GetType() == ObjectType::DeviceMap
                                         ? static_cast<const DeviceMap*>(object)->GetDeviceDefinition()
                                         : object->FindEnclosingDeviceDefinition();
  if (definition != nullptr) keep.insert(definition);
}

std::vector<DatabaseObject*> CollectOfType(const DatabaseObject& root, ObjectType type) {
  std::vector<DatabaseObject*> found;
  for (DatabaseObject* o = root.FindFirst(type); o != nullptr; o = DatabaseObject::FindNext(&root, o))
    found.push_back(o);
  return found;
}

void MatchSoundsByPath(MergeState& state) {
  for (DatabaseObject* o : CollectOfType(state.source, ObjectType::Sound)) {
    const std::wstring& path = static_cast<const Sound*>(o)->GetFilePath();
    // A sound never saved has no file to share: it is not the same sound
    // as another unsaved one.
    if (path.empty()) continue;
    if (Sound* own = state.target.FindSoundByFilePath(path)) state.PairOneWay(o, own);
  }
}

namespace {

void MoveRestToTarget(MergeState& state) {
  while (DatabaseObject* child = state.source.GetFirstChild()) child->AttachChild(state.token, state.target, nullptr);
}

void JoinNotes(MergeState& state) {
  const std::wstring& added = state.source.GetNote();
  if (added.empty()) return;
  const std::wstring& own = state.target.GetNote();
  state.target.SetNote(state.token, own.empty() ? added : own + L"\r\n\r\n" + added);
}

}  // namespace

void MergeObjectTree(LockToken& token, DatabaseObject& source, DatabaseObject& target, const MergeOptions& options) {
  MergeState state{token, source, target, options, {}, {}};
  MatchDeviceMappings(state);
  MatchSoundsByPath(state);
  RewireArrangements(state);
  DropMatchedDuplicates(state);
  if (options.keepOnlyUsed || options.skipPortMaps || options.skipPluginMaps) FilterUnusedDevices(state);
  PlaceDevices(state);
  MoveRestToTarget(state);
  JoinNotes(state);
}
