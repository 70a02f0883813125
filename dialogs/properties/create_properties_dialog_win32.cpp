#include "dialogs/properties/create_properties_dialog.h"

#include "dialogs/properties/name_properties_dialog.h"
#include "model/objects/database_object.h"

std::unique_ptr<PropertyDialog> CreatePropertiesDialog(LockToken& /*token*/, DatabaseObject* /*root*/,
                                                       DatabaseObject& object) {
  switch (object.GetType()) {
    case ObjectType::Folder: return std::make_unique<FolderPropertiesDialog>(object);
    case ObjectType::DeviceDefinition: return std::make_unique<DeviceDefinitionPropertiesDialog>(object);
    default: return nullptr;
  }
}
