#pragma once
// Effect Track Properties (windows tree): the output fader, the bus or
// side-chain send and the meters of an effect track. The name is shown
// and never written. The send can be edited only on a track whose mapping
// has audio outputs and no audio inputs; OK writes what it shows anyway.

#include "dialogs/properties/class_position.h"
#include "dialogs/properties/track_dialog_frame.h"
#include "dialogs/properties/track_fader_fields.h"

class Track;

class EffectTrackPropertiesDialog : public TrackDialogFrame, public ClassPosition<EffectTrackPropertiesDialog> {
 public:
  static constexpr int kResourceId = 1064;
  static constexpr int kNameId = 2829;
  // Start-focus indexes: 3 gain, 4 pan, 5 send.
  explicit EffectTrackPropertiesDialog(Track& track);

  void OnControlEvent(int controlId, WidgetEvent& event) override;

 protected:
  void Load(LockToken& token) override;
  void Store(LockToken& token) override;
  ControlWrapper* StartField(int index) override;

 private:
  EditControl name_;
  TrackFaderFields fader_;
};
