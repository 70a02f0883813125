#pragma once
// Effect Track Properties (windows tree): the output fader, the bus or
// side-chain send and the meters of an effect track. The name is shown
// and never written. The send can be edited only on a track whose mapping
// has audio outputs and no audio inputs; OK writes what it shows anyway.

#include "core/refs/object_ref.h"
#include "dialogs/properties/property_dialog.h"
#include "dialogs/properties/track_fader_fields.h"

class Track;

class EffectTrackPropertiesDialog : public PropertyDialog {
 public:
  static constexpr int kResourceId = 1064;
  static constexpr int kNameId = 2829;
  // Start-focus indexes: 3 gain, 4 pan, 5 send.
  explicit EffectTrackPropertiesDialog(Track& track);
  ~EffectTrackPropertiesDialog() override;

  void OnControlEvent(int controlId, WidgetEvent& event) override;

  static Point LastPosition();
  static void ForgetLastPosition();

 protected:
  void Load(LockToken& token) override;
  void Store(LockToken& token) override;
  ControlWrapper* StartField(int index) override;

 private:
  Track* EditedTrack() const;

  ObjectRef track_;
  EditControl name_;
  TrackFaderFields fader_;
};
