#pragma once
// Marker Properties (windows tree): a marker's name. A marker of a
// sequence is renamed as "Edit marker", keeping whether it is a cue or a
// segment marker; a new marker (no sequence) gets the name written into
// it. The dialog never changes a marker's type.

#include <memory>

#include "dialogs/properties/event_edit_target.h"
#include "dialogs/properties/class_position.h"
#include "dialogs/properties/property_dialog.h"
#include "gui/controls/edit_control.h"

class Sequence;
struct MarkerEvent;

class MarkerPropertiesDialog : public PropertyDialog, public ClassPosition<MarkerPropertiesDialog> {
 public:
  static constexpr int kResourceId = 1039;
  static constexpr int kNameId = 2244;

  // Under the project lock; sequence null for a new marker.
  MarkerPropertiesDialog(Sequence* sequence, MarkerEvent& marker);

 protected:
  void Load(LockToken& token) override;
  void Store(LockToken& token) override;
  ControlWrapper* StartField(int index) override { return index == 0 ? &name_ : nullptr; }

 private:
  EventEditTarget target_;
  MarkerEvent& marker_;
  EditControl name_;
};
