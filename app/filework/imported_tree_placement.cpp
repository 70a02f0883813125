#include "app/filework/imported_tree_placement.h"

#include <vector>

#include "app/filework/import_file_by_type.h"
#include "model/devices/device_map.h"

namespace {

void Place(LockToken& token, DatabaseObject& object, DatabaseObject& parent, const void* view) {
  if (view != nullptr) object.SetSelected(token, view, true);
  object.AttachChild(token, parent, nullptr);
}

bool StandsForNothing(const DeviceMap& map) {
  return !map.IsPluginOrReWire() && !map.IsBus() && !map.HasMidiInput() && !map.HasMidiOutput() && !map.UsesAudio() &&
         map.GetChildCount() == 0;
}

}  // namespace

void PlaceImportedTree(LockToken& token, DatabaseObject& root, FileStatus status, DatabaseObject& parent,
                       const void* view) {
  if (status != kImportedIntoFolder && root.GetType() != ObjectType::Project) {
    Place(token, root, parent, view);
    return;
  }
  while (DatabaseObject* child = root.GetFirstChild()) {
    child->Detach(token);
    Place(token, *child, parent, view);
  }
  root.Delete(token);
}

void RemoveUnusedDeviceMaps(LockToken& token, DatabaseObject& root) {
  std::vector<DeviceMap*> unused;
  for (DatabaseObject* o = root.FindFirst(ObjectType::DeviceMap); o != nullptr; o = DatabaseObject::FindNext(&root, o))
    if (StandsForNothing(*static_cast<DeviceMap*>(o))) unused.push_back(static_cast<DeviceMap*>(o));
  for (DeviceMap* map : unused) {
    if (map == &root) continue;
    DatabaseObject* folder = map->GetParent();
    map->Delete(token);
    while (folder != nullptr && folder != &root && folder->GetType() == ObjectType::Folder &&
           folder->GetChildCount() == 0) {
      DatabaseObject* above = folder->GetParent();
      folder->Dissolve(token);
      folder = above;
    }
  }
}
