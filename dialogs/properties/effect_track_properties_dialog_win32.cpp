#include "dialogs/properties/effect_track_properties_dialog.h"

#include "dialogs/properties/property_fields.h"
#include "dialogs/properties/track_properties_dialog.h"
#include "model/devices/device_map.h"
#include "model/tracks/track.h"

namespace {

// A send feeds a bus or side chain: only a mapping that gives audio and
// takes none has one.
bool HasSend(const Track& track) {
  const auto* map = static_cast<const DeviceMap*>(track.GetDeviceMap());
  return map != nullptr && map->HasAudioChannels() && map->GetOutputLayout() != 0 && map->GetInputLayout() == 0;
}

}  // namespace

EffectTrackPropertiesDialog::EffectTrackPropertiesDialog(Track& track)
    : TrackDialogFrame(kResourceId, position, track), fader_(*this, true) {
  name_.Bind(*this, kNameId, kControlDisabled);
  // The guide shows the Track Properties page for it.
  SetHelpId(TrackPropertiesDialog::kResourceId);
}

void EffectTrackPropertiesDialog::Load(LockToken& /*token*/) {
  const Track* track = EditedTrack();
  if (track == nullptr) return;
  WriteFieldText(name_, track->GetDisplayName());
  name_.SetEnabled(false);
  fader_.Load(*track);
  fader_.Send().SetEnabled(HasSend(*track));
}

void EffectTrackPropertiesDialog::Store(LockToken& token) {
  if (Track* track = EditedTrack()) fader_.Store(token, *track);
}

ControlWrapper* EffectTrackPropertiesDialog::StartField(int index) {
  switch (index) {
    case 3: return &fader_.Gain();
    case 4: return &fader_.Pan();
    case 5: return &fader_.Send();
    default: return nullptr;
  }
}

void EffectTrackPropertiesDialog::OnControlEvent(int controlId, WidgetEvent& event) {
  fader_.OnControlEvent(controlId, event);
}
