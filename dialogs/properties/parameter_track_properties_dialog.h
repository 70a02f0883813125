#pragma once
// Parameter Track Properties (windows tree): an automation track's name
// and whether it is the name of the parameter assigned to the track.

#include "core/refs/object_ref.h"
#include "dialogs/properties/property_dialog.h"
#include "gui/controls/check_box_control.h"
#include "gui/controls/edit_control.h"

class Track;

class ParameterTrackPropertiesDialog : public PropertyDialog {
 public:
  static constexpr int kResourceId = 1060;
  static constexpr int kNameId = 2829;
  static constexpr int kUseParameterNameId = 2848;

  explicit ParameterTrackPropertiesDialog(Track& track);
  ~ParameterTrackPropertiesDialog() override;

  void OnControlEvent(int controlId, WidgetEvent& event) override;

  static Point LastPosition();
  static void ForgetLastPosition();

 protected:
  void Load(LockToken& token) override;
  void Store(LockToken& token) override;

 private:
  Track* EditedTrack() const;

  ObjectRef track_;
  EditControl name_;
  CheckBoxControl useParameterName_;
};
