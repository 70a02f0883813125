#include "model/copying/object_matching.h"

#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/objects/database_object.h"

namespace {

// Where an object of the type lies: in no project, in the target, or in
// another one (None too for no object or one of another type).
enum class Where { None, Target, Other };
Where Locate(DatabaseObject& targetProject, DatabaseObject* object, ObjectType type) {
  if (object == nullptr || object->GetType() != type) return Where::None;
  DatabaseObject* project = object->GetProject();
  if (project == nullptr) return Where::None;
  return project == &targetProject ? Where::Target : Where::Other;
}

// The object itself in the target project; otherwise the first object of
// its type below a definition of the target named like the object's
// enclosing definition, for which `same` holds.
template <class Same>
DatabaseObject* FindInNamedDefinitions(DatabaseObject& targetProject, DatabaseObject* object, ObjectType type,
                                       Same same) {
  switch (Locate(targetProject, object, type)) {
    case Where::None: return nullptr;
    case Where::Target: return object;
    case Where::Other: break;
  }
  const DatabaseObject* definition = object->FindEnclosingDeviceDefinition();
  if (definition == nullptr) return nullptr;
  for (DatabaseObject* d = targetProject.FindFirst(ObjectType::DeviceDefinition); d != nullptr;
       d = DatabaseObject::FindNext(&targetProject, d)) {
    if (d->GetName() != definition->GetName()) continue;
    for (DatabaseObject* o = d->FindFirst(type); o != nullptr; o = DatabaseObject::FindNext(d, o))
      if (same(*o)) return o;
  }
  return nullptr;
}

}  // namespace

bool BothInsidePresets(const DatabaseObject& a, const DatabaseObject& b) {
  const DatabaseObject* pa = a.GetParent();
  const DatabaseObject* pb = b.GetParent();
  return pa != nullptr && pb != nullptr && pa->GetType() == ObjectType::Preset && pb->GetType() == ObjectType::Preset;
}

DatabaseObject* FindMatchingDeviceMap(DatabaseObject& targetProject, DatabaseObject* map) {
  switch (Locate(targetProject, map, ObjectType::DeviceMap)) {
    case Where::None: return nullptr;
    case Where::Target: return map;
    case Where::Other: break;
  }
  const auto& wanted = static_cast<const DeviceMap&>(*map);
  for (DatabaseObject* m = targetProject.FindFirst(ObjectType::DeviceMap); m != nullptr;
       m = DatabaseObject::FindNext(&targetProject, m))
    if (static_cast<const DeviceMap*>(m)->IsSameMapping(wanted)) return m;
  return nullptr;
}

DatabaseObject* FindMatchingPreset(DatabaseObject& targetProject, DatabaseObject* preset) {
  return FindInNamedDefinitions(targetProject, preset, ObjectType::Preset, [&](const DatabaseObject& o) {
    if (!static_cast<const Preset&>(o).IsSamePreset(static_cast<const Preset&>(*preset))) return false;
    return !BothInsidePresets(o, *preset) ||
           static_cast<const Preset*>(o.GetParent())->IsSamePreset(static_cast<const Preset&>(*preset->GetParent()));
  });
}

DatabaseObject* FindMatchingParameter(DatabaseObject& targetProject, DatabaseObject* parameter) {
  return FindInNamedDefinitions(targetProject, parameter, ObjectType::Parameter, [&](const DatabaseObject& o) {
    return static_cast<const Parameter&>(o).IsSameParameter(static_cast<const Parameter&>(*parameter));
  });
}
