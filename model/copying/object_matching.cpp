#include "model/copying/object_matching.h"

#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/objects/database_object.h"

namespace {

// The object itself when it lies in the target project; the target project
// when it lies in another one; null without a project (or without object).
enum class Where { None, Target, Other };
Where Locate(DatabaseObject& targetProject, DatabaseObject* object) {
  if (object == nullptr) return Where::None;
  DatabaseObject* project = object->GetProject();
  if (project == nullptr) return Where::None;
  return project == &targetProject ? Where::Target : Where::Other;
}

// The first object of the type below a definition of the target that is
// named like `definition`, for which `same` holds.
template <class Same>
DatabaseObject* FindInNamedDefinitions(DatabaseObject& targetProject, const DatabaseObject& definition,
                                       ObjectType type, Same same) {
  for (DatabaseObject* d = targetProject.FindFirst(ObjectType::DeviceDefinition); d != nullptr;
       d = DatabaseObject::FindNext(&targetProject, d)) {
    if (d->GetName() != definition.GetName()) continue;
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
  switch (Locate(targetProject, map)) {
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
  switch (Locate(targetProject, preset)) {
    case Where::None: return nullptr;
    case Where::Target: return preset;
    case Where::Other: break;
  }
  const DatabaseObject* definition = preset->FindEnclosingDeviceDefinition();
  if (definition == nullptr) return nullptr;
  const auto& wanted = static_cast<const Preset&>(*preset);
  return FindInNamedDefinitions(targetProject, *definition, ObjectType::Preset, [&](const DatabaseObject& o) {
    if (!static_cast<const Preset&>(o).IsSamePreset(wanted)) return false;
    return !BothInsidePresets(o, *preset) ||
           static_cast<const Preset*>(o.GetParent())->IsSamePreset(static_cast<const Preset&>(*preset->GetParent()));
  });
}

DatabaseObject* FindMatchingParameter(DatabaseObject& targetProject, DatabaseObject* parameter) {
  switch (Locate(targetProject, parameter)) {
    case Where::None: return nullptr;
    case Where::Target: return parameter;
    case Where::Other: break;
  }
  const DatabaseObject* definition = parameter->FindEnclosingDeviceDefinition();
  if (definition == nullptr) return nullptr;
  const auto& wanted = static_cast<const Parameter&>(*parameter);
  return FindInNamedDefinitions(targetProject, *definition, ObjectType::Parameter, [&](const DatabaseObject& o) {
    return static_cast<const Parameter&>(o).IsSameParameter(wanted);
  });
}
