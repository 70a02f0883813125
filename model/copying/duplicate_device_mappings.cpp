/*
 * Adds an instance of a device in two walks over the tree: the first finds the highest index in
 * use for the device type, the second copies the model's fellow mappings and numbers the copies.
 * The copies gather in a folder outside the tree, so the second walk can't run into them. That
 * folder is then inserted and returned, or for a bus emptied and deleted.
 */
#include "model/copying/duplicate_device_mappings.h"

#include <algorithm>
#include <vector>

#include "model/devices/device_map.h"
#include "model/objects/folder.h"
#include "model/objects/object_factory.h"
#include "model/project/project.h"

namespace {

// Looks only at direct children of a folder, from the end; a mapping in a nested folder is not
// found.
DeviceMap* ModelMapping(DatabaseObject* object) {
  if (object == nullptr) return nullptr;
  if (object->GetType() == ObjectType::DeviceMap) return static_cast<DeviceMap*>(object);
  if (object->GetType() != ObjectType::Folder) return nullptr;
  for (DatabaseObject* c = object->GetLastChild(); c != nullptr; c = c->PreviousSibling())
    if (c->GetType() == ObjectType::DeviceMap) return static_cast<DeviceMap*>(c);
  return nullptr;
}

DatabaseObject* RootOf(DatabaseObject& object) {
  if (DatabaseObject* project = object.GetProject()) return project;
  DatabaseObject* root = &object;
  while (root->GetParent() != nullptr) root = root->GetParent();
  return root;
}

int DepthOf(const DatabaseObject& object) {
  int depth = 0;
  for (const DatabaseObject* a = object.GetParent(); a != nullptr; a = a->GetParent()) ++depth;
  return depth;
}

// An object at depth 5 climbs two parents to reach depth 3; one already at or above the depth
// comes back unchanged.
DatabaseObject* AncestorAtDepth(DatabaseObject* object, int depth) {
  for (int d = DepthOf(*object); d > depth; --d) object = object->GetParent();
  return object;
}

void GiveIndex(LockToken& token, DeviceMap& map, std::int32_t index) {
  switch (map.GetKind()) {
    case DeviceMapKind::Bus: map.SetBusIndex(token, index); break;
    case DeviceMapKind::PluginFile:
      // Path, id and index are set together, so the current path and id are handed back unchanged.
      map.SetPluginFile(token, map.GetDevicePath(), map.GetPluginId(), index);
      break;
    case DeviceMapKind::Interface: map.SetInterfaceIndex(token, index); break;
    case DeviceMapKind::ReWire: break;  // one instance per ReWire device: nothing to number
  }
}

// The anchor must have a parent. After a last child there is no next sibling, and the null makes
// object the new last child.
void InsertAfter(LockToken& token, DatabaseObject& object, DatabaseObject& anchor) {
  object.AttachChild(token, *anchor.GetParent(), anchor.NextSibling());
}

}  // namespace

DatabaseObject* DuplicateDeviceMappings(LockToken& token, DatabaseObject* object) {
  DeviceMap* model = ModelMapping(object);
  if (model == nullptr || model->GetIndex() < 0 || model->GetParent() == nullptr) return nullptr;
  DatabaseObject* root = RootOf(*model);
  std::int32_t highest = -1;
  for (DatabaseObject* m = root->FindFirst(ObjectType::DeviceMap); m != nullptr; m = DatabaseObject::FindNext(root, m))
    if (static_cast<const DeviceMap*>(m)->IsSameDeviceType(*model))
      highest = std::max(highest, static_cast<const DeviceMap*>(m)->GetIndex());
  // Gaps are not filled: indices 0, 1 and 3 give 4.
  const std::int32_t index = highest + 1;
  const bool bus = model->IsBus();

  auto* made = new Folder();
  DatabaseObject* place = nullptr;
  for (DatabaseObject* m = root->FindFirst(ObjectType::DeviceMap); m != nullptr; m = DatabaseObject::FindNext(root, m)) {
    if (!static_cast<const DeviceMap*>(m)->IsSameDevice(*model)) continue;
    auto copy = ObjectFactory::Copy(token, m);
    auto* map = static_cast<DeviceMap*>(copy.release());
    map->MakeUniqueName(token, index, bus);
    GiveIndex(token, *map, index);
    map->AttachChild(token, *made, nullptr);
    // The depth of place never grows. After a mapping at depth 3, one at depth 5 in another folder
    // is represented by its ancestor at depth 3, so the copies are not buried in a deeper
    // subfolder.
    if (place != nullptr && m->GetParent() != place->GetParent() && DepthOf(*m) > DepthOf(*place))
      place = AncestorAtDepth(m, DepthOf(*place));
    else
      place = m;
  }
  if (place == nullptr) {  // cannot happen: the model mapping is one of them
    made->Delete(token);
    return nullptr;
  }

  if (bus) {
    DatabaseObject* first = made->GetFirstChild();
    DatabaseObject* anchor = place;
    // Attaching a mapping elsewhere takes it out of made, so the first child is a new one each
    // time; moving the anchor along keeps the copies in order.
    while (DatabaseObject* map = made->GetFirstChild()) {
      InsertAfter(token, *map, *anchor);
      anchor = map;
    }
    made->Delete(token);
    return first;
  }

  DatabaseObject* parent = place->GetParent();
  const DatabaseObject* devices = root->GetType() == ObjectType::Project
                                      ? static_cast<const Project*>(root)->FindDevicesFolder()
                                      : nullptr;
  // The devices folder and the root are not the instance's own folder. In that case the new folder
  // goes right after place and is named after object.
  const bool ownFolder = parent != devices && parent->GetParent() != nullptr;
  made->SetName(token, ownFolder ? parent->GetName() : object->GetName());
  made->MakeUniqueName(token, index, false);
  InsertAfter(token, *made, ownFolder ? *parent : *place);
  return made;
}
