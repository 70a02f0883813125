#pragma once
// Parameter Track Properties (windows tree): an automation track's name
// and whether it is the name of the parameter assigned to the track.

#include "dialogs/properties/class_position.h"
#include "dialogs/properties/track_dialog_frame.h"
#include "gui/controls/check_box_control.h"
#include "gui/controls/edit_control.h"

class Track;

class ParameterTrackPropertiesDialog : public TrackDialogFrame, public ClassPosition<ParameterTrackPropertiesDialog> {
 public:
  static constexpr int kResourceId = 1060;
  static constexpr int kNameId = 2829;
  static constexpr int kUseParameterNameId = 2848;

  explicit ParameterTrackPropertiesDialog(Track& track);

  void OnControlEvent(int controlId, WidgetEvent& event) override;

 protected:
  void Load(LockToken& token) override;
  void Store(LockToken& token) override;

 private:
  EditControl name_;
  CheckBoxControl useParameterName_;
};
