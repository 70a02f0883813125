// The factory's part for projects, devices, presets and parameters.
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/objects/object_factory_parts.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/project/project.h"

// The first family ObjectFactory::Create asks. Null means "not mine" rather than failure: Folder
// (1), for example, reaches the default here and is made later by the switch in Create.
std::unique_ptr<DatabaseObject> CreateProjectOrDeviceObject(ObjectType type) {
  switch (type) {
    case ObjectType::Project: return std::make_unique<Project>();
    case ObjectType::DeviceMap: return std::make_unique<DeviceMap>();
    case ObjectType::DeviceDefinition: return std::make_unique<DeviceDefinition>();
    case ObjectType::Preset: return std::make_unique<Preset>();
    case ObjectType::Parameter: return std::make_unique<Parameter>();
    default: return nullptr;
  }
}

// Chooses the copy constructor by the stored type, so the new object has the full class and not
// just its DatabaseObject base. The static_casts check nothing at run time; a class that set
// another class's type would be read as the wrong object. Keep these cases in step with those of
// the create function above.
std::unique_ptr<DatabaseObject> CopyProjectOrDeviceObject(const DatabaseObject& object) {
  switch (object.GetType()) {
    case ObjectType::Project: return std::make_unique<Project>(static_cast<const Project&>(object));
    case ObjectType::DeviceMap: return std::make_unique<DeviceMap>(static_cast<const DeviceMap&>(object));
    case ObjectType::DeviceDefinition:
      return std::make_unique<DeviceDefinition>(static_cast<const DeviceDefinition&>(object));
    case ObjectType::Preset: return std::make_unique<Preset>(static_cast<const Preset&>(object));
    case ObjectType::Parameter: return std::make_unique<Parameter>(static_cast<const Parameter&>(object));
    default: return nullptr;
  }
}
