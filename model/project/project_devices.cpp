// The devices container of a project and the upkeep of its definitions.
#include <unordered_set>

#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/objects/folder.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/project/project.h"

// Looks at the direct children only. A child that is itself a device map or definition makes the
// project the container, and so does a second child whose type mask meets the two types; a single
// such child is the container itself. A folder with the catalogue's devices name counts only when
// no child's mask matches. Null when neither is found.
DatabaseObject* Project::FindDevicesFolder() const {
  const TypeMask devices = TypeMask::Of(ObjectType::DeviceMap, ObjectType::DeviceDefinition);
  const std::wstring& devicesName = GetText(text_id::text_folder_devices);
  DatabaseObject* container = nullptr;
  DatabaseObject* devicesFolder = nullptr;
  auto* self = const_cast<Project*>(this);
  for (DatabaseObject* c = GetFirstChild(); c != nullptr; c = c->NextSibling()) {
    if (TypeMask::Of(c->GetType()).Meets(devices)) return self;
    if (c->GetTypeMask().Meets(devices)) {
      if (container != nullptr) return self;  // spread over several children
      container = c;
    }
    if (devicesFolder == nullptr && c->GetType() == ObjectType::Folder && c->GetName() == devicesName)
      devicesFolder = c;
  }
  return container != nullptr ? container : devicesFolder;
}

DatabaseObject* Project::GetDevicesFolder(LockToken& token) {
  if (DatabaseObject* found = FindDevicesFolder()) return found;
  auto* folder = new Folder();
  folder->SetName(token, GetText(text_id::text_folder_devices));
  folder->AttachChild(token, *this, nullptr);
  return folder;
}

Folder* Project::FindReWireFolder() const {
  // Uses the search that makes no folder, so looking for ReWire leaves the project unchanged.
  DatabaseObject* container = FindDevicesFolder();
  if (container == nullptr) return nullptr;
  for (DatabaseObject* c = container->GetFirstChild(); c != nullptr; c = c->NextSibling())
    if (c->GetType() == ObjectType::Folder && c->GetName() == kReWireFolderName) return static_cast<Folder*>(c);
  return nullptr;
}

void Project::RemoveUnusedDeviceDefinitions(LockToken& token) {
  std::unordered_set<const DatabaseObject*> used;
  for (DatabaseObject* m = FindFirst(ObjectType::DeviceMap); m != nullptr; m = FindNext(this, m))
    if (const DeviceDefinition* d = static_cast<DeviceMap*>(m)->GetDeviceDefinition()) used.insert(d);
  DatabaseObject* kept = nullptr;
  DatabaseObject* d = FindFirst(ObjectType::DeviceDefinition);
  while (d != nullptr) {
    if (used.contains(d)) {
      kept = d;
    } else {
      d->Delete(token);
    }
    // A deleted definition cannot serve as a starting point, so the search resumes after the last
    // kept one, or from the beginning while none is kept. With A unused, B used and C unused, A
    // goes, B is kept, C goes, and the search after B ends the loop.
    d = kept != nullptr ? FindNext(this, kept) : FindFirst(ObjectType::DeviceDefinition);
  }
}
