#pragma once
// Track Properties (windows tree): the name of an ordinary track and where
// it comes from, its group or composite role, its colour, the MIDI
// transposition and randomisation, the output fader and the meters. It
// writes straight into the track it is given through the track's setters;
// the openers give it a copy and turn an accepted copy into one undo step.

#include "dialogs/properties/class_position.h"
#include "dialogs/properties/track_dialog_frame.h"
#include "dialogs/properties/track_fader_fields.h"
#include "gui/controls/button_control.h"
#include "gui/controls/owner_drawn_static.h"

class Track;

class TrackPropertiesDialog : public TrackDialogFrame, public ClassPosition<TrackPropertiesDialog> {
 public:
  static constexpr int kResourceId = 1000;
  static constexpr int kNameId = 2829;
  static constexpr int kUseDeviceNameId = 2847;
  static constexpr int kGroupId = 2846;
  static constexpr int kCompositeId = 2845;
  static constexpr int kColorEnabledId = 2821;
  static constexpr int kSwatchId = 2823;
  static constexpr int kChooseColorId = 2822;
  static constexpr int kTransposeEnabledId = 2842;
  static constexpr int kTransposeId = 2844;
  static constexpr int kTimingEnabledId = 2831;
  static constexpr int kTimingId = 2833;
  static constexpr int kVelocityEnabledId = 2834;
  static constexpr int kVelocityId = 2836;
  // Start-focus indexes: 0 transposition, 1 timing, 2 velocity, 3 gain,
  // 4 pan.
  explicit TrackPropertiesDialog(Track& track);

  void OnControlEvent(int controlId, WidgetEvent& event) override;

  // The colour the swatch shows (always a plain colour once loaded).
  ColorValue SwatchColor() const { return swatchColor_; }

 protected:
  void Load(LockToken& token) override;
  void Store(LockToken& token) override;
  ControlWrapper* StartField(int index) override;

 private:
  struct SwitchedField {
    CheckBoxControl enabled;
    EditControl value;
  };
  void ShowSwatch(ColorValue color);
  void ChooseSwatchColor();
  static void LoadSwitched(SwitchedField& field, bool enabled, int value);

  EditControl name_;
  CheckBoxControl useDeviceName_;
  CheckBoxControl group_;
  CheckBoxControl composite_;
  CheckBoxControl colorEnabled_;
  OwnerDrawnStatic swatch_;
  SwitchedField transpose_;
  SwitchedField timing_;
  SwitchedField velocity_;
  TrackFaderFields fader_;
  ColorValue swatchColor_ = ThemeColorRef(16);
  bool colorChosen_ = false;
};
