#include "dialogs/properties/parameter_track_properties_dialog.h"

#include "dialogs/properties/property_fields.h"
#include "gui/windows/remembered_position.h"
#include "model/tracks/track.h"

namespace {

RememberedPosition parameterTrackPosition;

}  // namespace

ParameterTrackPropertiesDialog::ParameterTrackPropertiesDialog(Track& track)
    : PropertyDialog(kResourceId, parameterTrackPosition) {
  name_.Bind(*this, kNameId, 0);
  useParameterName_.Bind(*this, kUseParameterNameId, 0);
  track_.Set(&track);
}

ParameterTrackPropertiesDialog::~ParameterTrackPropertiesDialog() { track_.Reset(); }

Track* ParameterTrackPropertiesDialog::EditedTrack() const { return static_cast<Track*>(track_.Get()); }

Point ParameterTrackPropertiesDialog::LastPosition() { return parameterTrackPosition.Position(); }

void ParameterTrackPropertiesDialog::ForgetLastPosition() { parameterTrackPosition.Forget(); }

void ParameterTrackPropertiesDialog::Load(LockToken& /*token*/) {
  const Track* track = EditedTrack();
  if (track == nullptr) return;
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
  if (controlId == kUseParameterNameId) name_.SetEnabled(!useParameterName_.IsChecked());
}
