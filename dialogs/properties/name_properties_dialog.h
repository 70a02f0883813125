#pragma once
// The property dialogs that edit only an object's name (windows tree): the
// Folder, the Device Definition and the Sequence Properties. OK renames the object; the
// setter does nothing for an unchanged name. What follows a changed name
// (renaming the device mappings that shared it) is the opener's.

#include "core/refs/object_ref.h"
#include "dialogs/properties/property_dialog.h"
#include "gui/controls/edit_control.h"

class DatabaseObject;

class NamePropertiesDialog : public PropertyDialog {
 public:
  NamePropertiesDialog(int resourceId, int nameFieldId, RememberedPosition& classPosition, DatabaseObject& object);
  ~NamePropertiesDialog() override;

  EditControl& NameField() { return name_; }

 protected:
  void Load(LockToken& token) override;
  void Store(LockToken& token) override;
  ControlWrapper* StartField(int index) override { return index == 0 ? &name_ : nullptr; }

 private:
  DatabaseObject* Object() const;

  EditControl name_;
  ObjectRef object_;
};

class FolderPropertiesDialog final : public NamePropertiesDialog {
 public:
  static constexpr int kResourceId = 1036;
  static constexpr int kNameId = 2205;
  explicit FolderPropertiesDialog(DatabaseObject& folder);
  static Point LastPosition();
  static void ForgetLastPosition();
};

class DeviceDefinitionPropertiesDialog final : public NamePropertiesDialog {
 public:
  static constexpr int kResourceId = 1041;
  static constexpr int kNameId = 2278;
  explicit DeviceDefinitionPropertiesDialog(DatabaseObject& definition);
  static Point LastPosition();
  static void ForgetLastPosition();
};

class SequencePropertiesDialog final : public NamePropertiesDialog {
 public:
  static constexpr int kResourceId = 1012;
  static constexpr int kNameId = 2908;
  explicit SequencePropertiesDialog(DatabaseObject& sequence);
  static Point LastPosition();
  static void ForgetLastPosition();
};
