/*
 * Chooses a dialog class by the object's type tag and returns a new dialog that the caller owns.
 * The tag is also what the downcasts rely on, so a type's tag and its class must agree. The root
 * is handed on only for new arrangements, sounds and device maps; the other dialogs get just the
 * object.
 */
#include "dialogs/properties/create_properties_dialog.h"

#include "dialogs/properties/arrangement_properties_dialog.h"
#include "dialogs/properties/device_mapping_properties_dialog.h"
#include "dialogs/properties/name_properties_dialog.h"
#include "dialogs/properties/parameter_properties_dialog.h"
#include "dialogs/properties/preset_properties_dialog.h"
#include "dialogs/properties/project_properties_dialog.h"
#include "dialogs/properties/property_dialog_services.h"
#include "dialogs/properties/sound_properties_dialog.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/objects/database_object.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"

namespace {

// An arrangement outside the tree is one just made: its dialog also sets
// it up and makes its tracks.
std::unique_ptr<PropertyDialog> ArrangementDialog(DatabaseObject* root, Arrangement& arrangement) {
  // The parent is read once, here: adding the arrangement to the tree later does not change which
  // dialog it got. A null root is allowed for a new one, whose dialog then makes no tracks on OK.
  if (arrangement.GetParent() != nullptr) return std::make_unique<ArrangementPropertiesDialog>(arrangement);
  return std::make_unique<NewArrangementPropertiesDialog>(root, arrangement,
                                                          ThePropertyDialogServices().makeArrangementTracks);
}

// Checks the tag before the cast, so a root that is null or of another type gives null instead of
// a wrongly typed pointer.
Project* ProjectOf(DatabaseObject* root) {
  return root != nullptr && root->GetType() == ObjectType::Project ? static_cast<Project*>(root) : nullptr;
}

}  // namespace

// The token is not read; it stands for the lock the caller must hold while the object's type and
// parent are looked at.
std::unique_ptr<PropertyDialog> CreatePropertiesDialog(LockToken& /*token*/, DatabaseObject* root,
                                                       DatabaseObject& object) {
  switch (object.GetType()) {
    case ObjectType::Project: return std::make_unique<ProjectPropertiesDialog>(static_cast<Project&>(object));
    case ObjectType::Folder: return std::make_unique<FolderPropertiesDialog>(object);
    case ObjectType::Sequence: return std::make_unique<SequencePropertiesDialog>(object);
    case ObjectType::Arrangement: return ArrangementDialog(root, static_cast<Arrangement&>(object));
    case ObjectType::Sound: return std::make_unique<SoundPropertiesDialog>(ProjectOf(root), static_cast<Sound&>(object));
    case ObjectType::DeviceDefinition: return std::make_unique<DeviceDefinitionPropertiesDialog>(object);
    case ObjectType::Preset: return std::make_unique<PresetPropertiesDialog>(static_cast<Preset&>(object));
    case ObjectType::DeviceMap:
      return std::make_unique<DeviceMappingPropertiesDialog>(root, static_cast<DeviceMap&>(object));
    case ObjectType::Parameter: return std::make_unique<ParameterPropertiesDialog>(static_cast<Parameter&>(object));
    // Callers must check for null before running the result. A new type needs its own case here,
    // with a cast that matches its tag.
    default: return nullptr;
  }
}
