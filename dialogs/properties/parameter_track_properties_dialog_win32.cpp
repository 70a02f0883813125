/*
 * Edits a track's name together with a switch that disables the name field while it is on. Load
 * sets the field's state from the track, OnControlEvent follows the check box, and Store writes
 * both values.
 */
#include "dialogs/properties/parameter_track_properties_dialog.h"

#include "dialogs/properties/property_fields.h"
#include "dialogs/properties/track_properties_dialog.h"
#include "model/tracks/track.h"

ParameterTrackPropertiesDialog::ParameterTrackPropertiesDialog(Track& track)
    : TrackDialogFrame(kResourceId, position, track) {
  name_.Bind(*this, kNameId, 0);
  useParameterName_.Bind(*this, kUseParameterNameId, 0);
  // The guide shows the Track Properties page for it.
  SetHelpId(TrackPropertiesDialog::kResourceId);
}

void ParameterTrackPropertiesDialog::Load(LockToken& /*token*/) {
  const Track* track = EditedTrack();
  if (track == nullptr) return;
  // The check box stands for the track's useDeviceName property, which Store writes back through
  // SetUseDeviceName.
  const bool useParameterName = track->Properties().useDeviceName;
  WriteNameField(name_, track->GetDisplayName());
  name_.SetEnabled(!useParameterName);
  useParameterName_.SetChecked(useParameterName);
}

void ParameterTrackPropertiesDialog::Store(LockToken& token) {
  Track* track = EditedTrack();
  if (track == nullptr) return;
  track->SetName(token, name_.GetText());
  track->SetUseDeviceName(token, useParameterName_.IsChecked());
}

void ParameterTrackPropertiesDialog::OnControlEvent(int controlId, WidgetEvent& /*event*/) {
  // Only the enabled state follows the box at once; the text stays, and the track is unchanged
  // until Store.
  if (controlId == kUseParameterNameId) name_.SetEnabled(!useParameterName_.IsChecked());
}
