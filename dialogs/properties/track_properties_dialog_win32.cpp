/*
 * Edits a track's name, role, colour, MIDI changes and output through bound controls. Load fills
 * the controls from the track and Store writes them back through its setters, with the fader group
 * handling its own part of both. In between, events only enable fields, keep the role boxes
 * exclusive and update the swatch. Both ends do nothing once the track is gone.
 */
#include "dialogs/properties/track_properties_dialog.h"

#include "dialogs/properties/color_chooser.h"
#include "dialogs/properties/property_fields.h"
#include "gui/widgets/widget_event.h"
#include "model/tracks/track.h"

namespace {

void BindSteppedTrackField(WindowBase& window, EditControl& field, int id, double minimum, double maximum) {
  field.Bind(window, id, kControlNumeric | kControlBuddy);
  field.SetRange(minimum, maximum);
}

}  // namespace

TrackPropertiesDialog::TrackPropertiesDialog(Track& track)
    : TrackDialogFrame(kResourceId, position, track), fader_(*this, false) {
  name_.Bind(*this, kNameId, 0);
  useDeviceName_.Bind(*this, kUseDeviceNameId, 0);
  group_.Bind(*this, kGroupId, 0);
  composite_.Bind(*this, kCompositeId, 0);
  colorEnabled_.Bind(*this, kColorEnabledId, 0);
  swatch_.Bind(*this, kSwatchId, kControlDisabled);
  transpose_.enabled.Bind(*this, kTransposeEnabledId, 0);
  BindSteppedTrackField(*this, transpose_.value, kTransposeId, -48, 48);
  timing_.enabled.Bind(*this, kTimingEnabledId, 0);
  BindSteppedTrackField(*this, timing_.value, kTimingId, 0, 200);
  velocity_.enabled.Bind(*this, kVelocityEnabledId, 0);
  BindSteppedTrackField(*this, velocity_.value, kVelocityId, 0, 100);
}

// The value is loaded even when its switch is off, so ticking the switch later reveals the stored
// number.
void TrackPropertiesDialog::LoadSwitched(SwitchedField& field, bool enabled, int value) {
  field.enabled.SetChecked(enabled);
  field.value.SetEnabled(enabled);
  field.value.SetValue(value);
}

// Resolving replaces a theme reference with the plain colour it stands for now. The reference
// cannot be recovered from swatchColor_, so Store needs colorChosen_ to know which colour to
// write.
void TrackPropertiesDialog::ShowSwatch(ColorValue color) {
  swatchColor_ = ResolveThemeColor(color);
  swatch_.SetColor(swatchColor_);
}

void TrackPropertiesDialog::Load(LockToken& /*token*/) {
  const Track* track = EditedTrack();
  if (track == nullptr) return;
  const TrackProperties& p = track->Properties();
  WriteNameField(name_, track->GetDisplayName());
  // The name can be edited only while the device does not supply it.
  name_.SetEnabled(!p.useDeviceName);
  useDeviceName_.SetChecked(p.useDeviceName);
  group_.SetChecked(p.groupTrack);
  composite_.SetChecked(p.compositeTrack);
  colorEnabled_.SetChecked(p.colourEnabled);
  ShowSwatch(p.colour);
  LoadSwitched(transpose_, p.transposeEnabled, p.transpose);
  LoadSwitched(timing_, p.randomTimingEnabled, p.randomTiming);
  LoadSwitched(velocity_, p.randomVelocityEnabled, p.randomVelocity);
  fader_.Load(*track);
}

// Each switch is stored together with its value, so a disabled field still keeps its number. The
// casts to int drop any fraction typed, so 12.7 semitones is stored as 12.
void TrackPropertiesDialog::Store(LockToken& token) {
  Track* track = EditedTrack();
  if (track == nullptr) return;
  // While the device names the track, the field shows the device's name,
  // not the track's own.
  if (!useDeviceName_.IsChecked()) track->SetName(token, name_.GetText());
  track->SetUseDeviceName(token, useDeviceName_.IsChecked());
  track->SetGroupTrack(token, group_.IsChecked());
  track->SetCompositeTrack(token, composite_.IsChecked());
  // A colour the user did not choose is kept as stored, so that a theme
  // reference goes on following the theme.
  track->SetColor(token, colorEnabled_.IsChecked(), colorChosen_ ? swatchColor_ : track->Properties().colour);
  track->SetTranspose(token, transpose_.enabled.IsChecked(), static_cast<int>(transpose_.value.GetValue()));
  track->SetRandomTiming(token, timing_.enabled.IsChecked(), static_cast<int>(timing_.value.GetValue()));
  track->SetRandomVelocity(token, velocity_.enabled.IsChecked(), static_cast<int>(velocity_.value.GetValue()));
  fader_.Store(token, *track);
}

// The indexes are those listed at the constructor; one outside them selects no field.
ControlWrapper* TrackPropertiesDialog::StartField(int index) {
  switch (index) {
    case 0: return &transpose_.value;
    case 1: return &timing_.value;
    case 2: return &velocity_.value;
    case 3: return &fader_.Gain();
    case 4: return &fader_.Pan();
    default: return nullptr;
  }
}

void TrackPropertiesDialog::ChooseSwatchColor() {
  ColorValue color = swatchColor_;
  // When no colour is chosen, the swatch and colorChosen_ stay as they were, and Store keeps the
  // stored colour.
  if (!ChooseColorFor(*this, color)) return;
  ShowSwatch(color);
  colorChosen_ = true;
}

void TrackPropertiesDialog::OnControlEvent(int controlId, WidgetEvent& event) {
  // The fader group sees the event first and claims its own ids; the rest fall through to the
  // switch.
  if (fader_.OnControlEvent(controlId, event)) return;
  switch (controlId) {
    case kUseDeviceNameId: name_.SetEnabled(!useDeviceName_.IsChecked()); break;
    // A track is a group or a composite track, never both.
    case kGroupId: composite_.SetChecked(false); break;
    case kCompositeId: group_.SetChecked(false); break;
    case kChooseColorId: ChooseSwatchColor(); break;
    case kTransposeEnabledId: transpose_.value.SetEnabled(transpose_.enabled.IsChecked()); break;
    case kTimingEnabledId: timing_.value.SetEnabled(timing_.enabled.IsChecked()); break;
    case kVelocityEnabledId: velocity_.value.SetEnabled(velocity_.enabled.IsChecked()); break;
    default: break;
  }
}
