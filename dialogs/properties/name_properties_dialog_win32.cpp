/*
 * Implements the shared name dialog and its three thin variants. A variant supplies its resource,
 * name field and remembered position; the base holds the object by reference, fills the field in
 * Load and writes the name back in Store. Both look the object up anew through Object and do
 * nothing when it returns null.
 */
#include "dialogs/properties/name_properties_dialog.h"

#include "dialogs/properties/property_fields.h"
#include "gui/windows/remembered_position.h"
#include "model/objects/database_object.h"

namespace {

// One position for each kind of dialog, at file scope so that it outlives the dialog instances and
// the static LastPosition and ForgetLastPosition can reach it without one.
RememberedPosition folderPosition;
RememberedPosition definitionPosition;
RememberedPosition sequencePosition;

}  // namespace

NamePropertiesDialog::NamePropertiesDialog(int resourceId, int nameFieldId, RememberedPosition& classPosition,
                                           DatabaseObject& object)
    : PropertyDialog(resourceId, classPosition) {
  // The control id comes from the variant, because each dialog resource numbers its name field
  // differently.
  name_.Bind(*this, nameFieldId, 0);
  object_.Set(&object);
}

NamePropertiesDialog::~NamePropertiesDialog() { object_.Reset(); }

DatabaseObject* NamePropertiesDialog::Object() const { return static_cast<DatabaseObject*>(object_.Get()); }

void NamePropertiesDialog::Load(LockToken& /*token*/) {
  if (DatabaseObject* object = Object()) WriteNameField(name_, object->GetName());
}

void NamePropertiesDialog::Store(LockToken& token) {
  // The text goes over as typed, an empty one included; no check is made here.
  if (DatabaseObject* object = Object()) object->SetName(token, name_.GetText());
}

FolderPropertiesDialog::FolderPropertiesDialog(DatabaseObject& folder)
    : NamePropertiesDialog(kResourceId, kNameId, folderPosition, folder) {}

Point FolderPropertiesDialog::LastPosition() { return folderPosition.Position(); }

void FolderPropertiesDialog::ForgetLastPosition() { folderPosition.Forget(); }

DeviceDefinitionPropertiesDialog::DeviceDefinitionPropertiesDialog(DatabaseObject& definition)
    : NamePropertiesDialog(kResourceId, kNameId, definitionPosition, definition) {}

Point DeviceDefinitionPropertiesDialog::LastPosition() { return definitionPosition.Position(); }

void DeviceDefinitionPropertiesDialog::ForgetLastPosition() { definitionPosition.Forget(); }

SequencePropertiesDialog::SequencePropertiesDialog(DatabaseObject& sequence)
    : NamePropertiesDialog(kResourceId, kNameId, sequencePosition, sequence) {}

Point SequencePropertiesDialog::LastPosition() { return sequencePosition.Position(); }

void SequencePropertiesDialog::ForgetLastPosition() { sequencePosition.Forget(); }
