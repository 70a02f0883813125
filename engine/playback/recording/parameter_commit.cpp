// Recorded controller values and SysEx messages become parameter and SysEx
// events on the parameter track of the receiving track's device (made in
// the pass when there is none and the track is armed).

#include <algorithm>

#include "actions/events/delete_events_action.h"
#include "actions/events/new_event_action.h"
#include "engine/playback/recording/recorder.h"
#include "engine/playback/render/render_core.h"
#include "engine/players/curve_player.h"
#include "engine/players/timed_player.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_object_casts.h"
#include "model/events/event.h"
#include "model/tracks/track.h"

namespace {

// A parameter track qualifies outright. Otherwise an input mapping decides alone and only an audio
// input map rules the track out; without one, a device map or not being an audio track is enough.
bool TakesMidiOrParameters(const Track& track) noexcept {
  if (track.IsParameterTrack()) return true;
  const DeviceMap* input = AsDeviceMap(track.GetInputMap());
  if (input == nullptr) return track.GetDeviceMap() != nullptr || !track.Derived().audioTrack;
  return !input->IsAudioInputMap();
}

bool FirstEventIs(const Track& track, EventKind kind) noexcept {
  const Event* first = track.FirstEvent();
  return first != nullptr && first->Kind() == kind;
}

// What a recorded event is looked for on: parameter events of one
// parameter, or SysEx events (no parameter).
struct EventTarget {
  const Parameter* parameter;  // none for SysEx
  EventKind kind;
};

// The parameter tracks of D's effect chain that follow it, in order.
template <class Visit>
void ForEachParameterChild(const Arrangement& arrangement, const Track& d, Visit visit) {
  // The walk stops at the first track at D's level or above, so it stays inside D's subtree.
  // Deeper tracks with another chain host are passed over, not treated as the end.
  for (Track* t = arrangement.TrackAfter(&d); t != nullptr && t->GetLevel() > d.GetLevel();
       t = arrangement.TrackAfter(t))
    if (t->IsParameterTrack() && t->GetChainHost() == &d && visit(*t)) return;
}

// Tries the receiving track itself, then the device's parameter tracks from the closest fit to the
// loosest: one bound to the parameter, an unbound one whose first event has the wanted kind, an
// unbound empty one. On null the caller decides whether to make a track.
Track* FindEventTrack(Track& t, const EventTarget& target) {
  if (!t.IsBounceEnabled() && TakesMidiOrParameters(t) && t.GetParameter() == target.parameter &&
      (t.FirstEvent() == nullptr || FirstEventIs(t, target.kind)))
    return &t;
  Arrangement* arrangement = t.GetArrangement();
  if (arrangement == nullptr) return nullptr;
  const Track* device = t.FindDeviceTrack();
  const Track& d = device != nullptr ? *device : t;
  Track* found = nullptr;
  if (target.parameter != nullptr)
    ForEachParameterChild(*arrangement, d, [&](Track& c) {
      if (c.GetParameter() == target.parameter) found = &c;
      return found != nullptr;
    });
  // A curve needs a track bound to its own parameter, so the shared event tracks tried below are
  // no option for it and the result may be null.
  if (target.parameter != nullptr && target.parameter->RecordsAsCurve()) return found;
  if (found == nullptr)
    ForEachParameterChild(*arrangement, d, [&](Track& c) {
      if (c.GetParameter() == nullptr && FirstEventIs(c, target.kind)) found = &c;
      return found != nullptr;
    });
  if (found == nullptr)
    ForEachParameterChild(*arrangement, d, [&](Track& c) {
      if (c.GetParameter() == nullptr && c.FirstEvent() == nullptr) found = &c;
      return found != nullptr;
    });
  return found;
}

// The place of a new parameter track of D: after D and the parameter
// tracks deeper than D that directly follow it.
Track* ParameterTrackPlace(const Arrangement& arrangement, const Track& d) {
  Track* t = arrangement.TrackAfter(&d);
  while (t != nullptr && t->IsParameterTrack() && t->GetLevel() > d.GetLevel()) t = arrangement.TrackAfter(t);
  return t;
}

}  // namespace

// The record arrives already unlinked by CommitInWindow, so every path must end at the Give below,
// including those where the track or parameter is gone or no track takes the value.
void Recorder::CommitParameter(LockToken& token, RecordedController& record) {
  auto* t = static_cast<Track*>(record.track.Get());
  auto* parameter = static_cast<Parameter*>(static_cast<DatabaseObject*>(record.parameter.Get()));
  if (t != nullptr && parameter != nullptr) {
    Track* target = FindEventTrack(*t, {parameter, EventKind::Param});
    if (target == nullptr && t->FindDeviceTrack() == t && t->Derived().recordActive && current_ != nullptr)
      target = NewParameterTrack(token, *t, parameter);
    if (target != nullptr && target->Derived().recordActive) {
      if (parameter->RecordsAsCurve()) WriteCurveValue(token, record, *target, *parameter);
      else WriteParameterEvent(token, record, *target, *parameter);
    }
  }
  core_.ControllerPool().Give(&record);
}

Track* Recorder::NewParameterTrack(LockToken& token, Track& device, Parameter* parameter) {
  Arrangement& arrangement = *device.GetArrangement();
  auto* made = new Track(token);
  // One level below the device, since ForEachParameterChild visits only deeper tracks; at the
  // device's own level the next value would not find this track.
  made->SetLevel(token, device.GetLevel() + 1);
  made->SetParameterTrack(token, true);
  if (parameter == nullptr) {
    made->SetName(token, L"SysEx Events");
  } else {
    made->SetHeight(token, arrangement.GetDefaultLaneHeight());
    // A parameter that records as events leaves the track unbound, so FindEventTrack can hand the
    // same track to the device's other event parameters. A curve track is bound to its one
    // parameter.
    if (!parameter->RecordsAsCurve()) {
      made->SetName(token, L"Parameter Events");
    } else {
      made->SetName(token, parameter->GetName());
      made->SetParameter(token, parameter);
      made->SetUseDeviceName(token, true);
    }
  }
  InsertTrack(token, *current_, made, ParameterTrackPlace(arrangement, device));
  // WriteCurveValue drops a value when no curve player runs on the track, so a new curve track
  // gets one for each playing top-level player of the arrangement, started at the current time.
  if (parameter != nullptr && parameter->RecordsAsCurve()) {
    const std::int64_t now = core_.Now();
    auto& players = core_.TopLevelPlayers();
    for (EventPlayer* q = players.First(); q != nullptr; q = players.Next(q))
      if (q->object.Get() == &arrangement && q->state.load(std::memory_order_acquire) == PlayerState::Playing)
        if (EventPlayer* curve = core_.CreatePlayer(EventPlayer::kCurvePlayer)) curve->StartCurve(token, q, made, now);
  }
  return made;
}

// A value whose time no arrangement player covers is dropped. Otherwise an event of the same
// parameter at the same position is deleted before the new one is added, both as actions of the
// pass.
void Recorder::WriteParameterEvent(LockToken& token, const RecordedController& record, Track& target,
                                   Parameter& parameter) {
  TimedPlayer* player = ArrangementPlayerAt(target, record.time);
  if (player == nullptr) return;
  const std::int64_t position = std::max<std::int64_t>(player->ToOwnPosition(token, record.time), 0);
  // Stopping at the first later position relies on the events being ordered by position.
  for (Event* e = target.FirstEvent(); e != nullptr && e->position <= position; e = target.events.Next(e))
    if (e->IsParam() && e->position == position && static_cast<ParamEvent*>(e)->GetParameter() == &parameter) {
      AppendToPass(token, *player, DeleteEventsAction::FromEvent(e));
      break;
    }
  auto* made = CreateEventOf<ParamEvent>();
  made->Set(position, record.value, &parameter, &target);
  AppendToPass(token, *player, std::make_unique<NewEventAction>(made, false, true));
  player->lastPosition = std::max(player->lastPosition, position);
}

// Feeds the value to the curve player that runs on the target under the arrangement player
// covering the record's time. Without such a pair, or a position for the time, the value is
// dropped.
void Recorder::WriteCurveValue(LockToken& token, const RecordedController& record, Track& target,
                               const Parameter& parameter) {
  TimedPlayer* arrangementPlayer = ArrangementPlayerAt(target, record.time);
  if (arrangementPlayer == nullptr) return;
  CurvePlayer* curve = nullptr;
  for (EventPlayer* q = core_.ActivePlayers().First(); q != nullptr && curve == nullptr;
       q = core_.ActivePlayers().Next(q))
    if (q->kind == EventPlayer::kCurvePlayer && q->track.Get() == &target && q->parent == arrangementPlayer)
      curve = static_cast<CurvePlayer*>(q);
  if (curve == nullptr) return;
  // The input offset is taken off again, so the curve is located at the message's own engine time,
  // unlike events, which keep the offset.
  const std::int64_t position = curve->ToOwnPosition(token, record.time - record.inputOffset);
  if (position == EventPlayer::kNever) return;
  curve->recorder.Locate(token, position);
  curve->lastPosition = std::max(curve->lastPosition, position);
  arrangementPlayer->AppendRecordedAction(token, nullptr);  // the pass's compound exists from here on
  std::uint32_t value = 0;
  // For a hosted device's parameter, record.value carries the kind of change set in
  // RecordParameterChange and the value itself is in normalised. Kind 2 closes the stroke.
  const bool endsTouch = parameter.IsPluginParameter() && record.value == 2;
  if (parameter.IsPluginParameter()) {
    value = std::uint32_t(double(record.normalised) * double(kFractionOne));
  } else if (parameter.GetCount() >= 2) {
    // Scales the distance from the lower bound, which may be From or To, to 0..kFractionOne. With
    // minimum 0 and count 128, value 127 gives 127 * kFractionOne / 127, the full fraction. The
    // count test above keeps the divisor from being zero.
    const std::int64_t minimum = std::min(parameter.GetFrom(), parameter.GetTo());
    value = std::uint32_t((std::int64_t(record.value) - minimum) * std::int64_t(kFractionOne) /
                          (parameter.GetCount() - 1));
  }
  // The output is cut only when a value opens a new stroke, not in the middle of one, nor for a
  // touch end that arrives with no stroke active.
  if (!curve->recorder.IsActive() && !endsTouch) curve->TruncateOutput(0);
  curve->recorder.RecordValue(token, arrangementPlayer->take, value);
  if (endsTouch) {
    curve->recorder.EndStroke();
    curve->rereadMark = true;
  }
}

void Recorder::CommitSysEx(LockToken& token, RecordedSysEx& record) {
  auto* t = static_cast<Track*>(record.track.Get());
  Track* target = t != nullptr ? FindEventTrack(*t, {nullptr, EventKind::SysEx}) : nullptr;
  if (t != nullptr && target == nullptr && t->FindDeviceTrack() == t && t->Derived().recordActive &&
      current_ != nullptr)
    target = NewParameterTrack(token, *t, nullptr);
  TimedPlayer* player =
      target != nullptr && target->Derived().recordActive ? ArrangementPlayerAt(*target, record.time) : nullptr;
  if (player != nullptr && record.bytes != nullptr && record.length > 0) {
    const std::int64_t position = std::max<std::int64_t>(player->ToOwnPosition(token, record.time), 0);
    auto* made = CreateEventOf<SysExEvent>();
    made->position = position;
    // The event takes over the buffer; release leaves the record's pointer null, so the pooled
    // record no longer owns it.
    made->data = record.bytes.release();
    made->size = std::uint32_t(record.length);
    made->SetTrack(target);
    AppendToPass(token, *player, std::make_unique<NewEventAction>(made, false, true));
    player->lastPosition = std::max(player->lastPosition, position);
  }
  core_.SysExPool().Give(&record);
}
