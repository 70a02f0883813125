// A controller curve of a channel becomes a curve sequence on a track of
// its own, or, for a device parameter that is not recorded as a curve,
// parameter events on the channel's Parameters track.

#include <cstdint>

#include "actions/midiimport/midi_file_import.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "model/objects/folder.h"
#include "model/timeline/grid.h"

void MidiFileImport::PlaceControllerCurve(LockToken& token, MidiCurveSlot& slot, int channel) {
  if (slot.curve == nullptr) return;
  Arrangement& arrangement = *state_.arrangement;
  Sequence& curve = *slot.curve;
  slot.curve = nullptr;
  curve.EndChange(token);
  EnsureChannelTrack(token, channel);
  Parameter* parameter = slot.parameter;
  const bool ownParameter = parameter == nullptr || parameter->GetParent() == state_.scratchFolder;
  const Event* last = curve.LastEvent();
  if (last == nullptr) {
    curve.Delete(token);
    return;
  }
  if (ownParameter || (curve.GetEventCount() > 1 && parameter->RecordsAsCurve())) {
    curve.SetEndPosition(token, last->position);
    curve.AttachChild(token, arrangement, nullptr);
    auto* track = new Track(token);
    track->SetName(token, curve.GetName());
    track->SetLevel(token, 1);
    track->SetHeight(token, arrangement.GetDefaultLaneHeight());
    arrangement.AddTrack(token, track, nullptr);
    // A parameter made by the import goes with the track too: it stays in
    // the project (see KeepOwnParameters), so the curve plays and exports.
    track->SetParameter(token, parameter);
    auto* event = CreateEventOf<SourceEvent>();
    // The event reaches past the last point, to the bar line after it: an
    // event that ended at a point on a bar line (or one of length 0 for a
    // single value at the start) would leave that point out.
    event->Set(0, SnapToGridCeil(&arrangement, last->position + 1, grid_code::kBar), 0, 1.0, &curve, track);
    InsertIntoArrangement(event);
    return;
  }
  Track& parameters = EnsureParametersTrack(token, channel);
  for (const Event* e = curve.FirstEvent(); e != nullptr; e = curve.NextEvent(e)) {
    auto* event = CreateEventOf<ParamEvent>();
    event->Set(e->position, parameter->IntegerOf(static_cast<const PointEvent*>(e)->value), parameter, &parameters);
    InsertIntoArrangement(event);
  }
  curve.Delete(token);
}
