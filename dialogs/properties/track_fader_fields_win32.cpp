/*
 * Connects the shared fader and meter controls to a track. Load copies the track's properties into
 * the controls, converting hundredths of a dB to dB, and Store converts them back through the same
 * helpers that normalise a field on leaving. Control events change only the controls; the track
 * changes in Store.
 */
#include "dialogs/properties/track_fader_fields.h"

#include "core/catalogue/text_catalogue.h"
#include "dialogs/properties/property_fields.h"
#include "dialogs/properties/track_field_values.h"
#include "gui/widgets/widget_event.h"
#include "model/tracks/pan_text.h"
#include "model/tracks/track.h"

TrackFaderFields::TrackFaderFields(WindowBase& window, bool withSend) : withSend_(withSend) {
  gainEnabled_.Bind(window, kGainEnabledId, 0);
  BindLevel(window, gain_, kGainId);
  panEnabled_.Bind(window, kPanEnabledId, 0);
  // The pan text is read by its own rules, not as a number.
  pan_.Bind(window, kPanId, 0);
  if (withSend_) BindLevel(window, send_, kSendId);
  meterMode_.Bind(window, kMeterModeId, 0);
}

void TrackFaderFields::BindLevel(WindowBase& window, EditControl& field, int id) {
  field.Bind(window, id, kControlNumeric);
  field.SetRange(kMinLevel / 100.0, kMaxLevel / 100.0);
  // The lowest level gets a name, so the bottom of the range reads as text instead of a number.
  field.AddNamedValue(kMinLevel / 100.0, L"Off");
}

void TrackFaderFields::Load(const Track& track) {
  const TrackProperties& p = track.Properties();
  gainEnabled_.SetChecked(p.gainEnabled);
  gain_.SetEnabled(p.gainEnabled);
  gain_.SetValue(p.gain / 100.0);
  panEnabled_.SetChecked(p.panEnabled);
  pan_.SetEnabled(p.panEnabled);
  WriteFieldText(pan_, FormatPan(p.pan));
  if (withSend_) send_.SetValue(p.send / 100.0);
  meterMode_.Clear();
  // Items go in table order because the selection is stored and read back as an index into that
  // table.
  for (const MeterMode& mode : MeterModes()) meterMode_.AddItem(GetText(mode.textId));
  meterMode_.Select(MeterModeIndex(p.peakMeter, p.rmsMeter));
}

void TrackFaderFields::Store(LockToken& token, Track& track) const {
  // Without a send field, the track's current send is passed through, since SetFaderControls takes
  // all the levels together.
  const int send = withSend_ ? LevelFromDecibels(send_.GetValue()) : track.Properties().send;
  track.SetFaderControls(token, gainEnabled_.IsChecked(), panEnabled_.IsChecked(), LevelFromDecibels(gain_.GetValue()),
                         send, PanFromText(pan_.GetText()));
  const MeterMode mode = MeterModeAt(meterMode_.GetSelection());
  track.SetMeters(token, mode.peak, mode.rms);
}

// A round trip through the stored unit: 3.456 dB becomes 346 and shows as 3.46.
void TrackFaderFields::NormalizeLevel(EditControl& field) { field.SetValue(LevelFromDecibels(field.GetValue()) / 100.0); }

bool TrackFaderFields::OnControlEvent(int controlId, const WidgetEvent& event) {
  switch (controlId) {
    case kGainEnabledId:
      gain_.SetEnabled(gainEnabled_.IsChecked());
      return true;
    case kPanEnabledId:
      pan_.SetEnabled(panEnabled_.IsChecked());
      return true;
    case kGainId:
    case kSendId:
      if (event.code == kEventEditEnded) NormalizeLevel(controlId == kGainId ? gain_ : send_);
      return true;
    case kPanId:
      // Parsing and formatting again shows the position Store would save.
      if (event.code == kEventEditEnded) WriteFieldText(pan_, FormatPan(PanFromText(pan_.GetText())));
      return true;
    default:
      return false;
  }
}
