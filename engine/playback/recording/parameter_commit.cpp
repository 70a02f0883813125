// Recorded controller values and SysEx messages become parameter and SysEx
// events on the parameter track of the receiving track's device (made in
// the pass when there is none and the track is armed).

#include <algorithm>

#include "actions/events/delete_events_action.h"
#include "actions/events/new_event_action.h"
#include "engine/playback/recording/recorder.h"
#include "engine/playback/render/render_core.h"
#include "engine/players/timed_player.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_object_casts.h"
#include "model/events/event.h"
#include "model/tracks/track.h"

namespace {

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
  for (Track* t = arrangement.TrackAfter(&d); t != nullptr && t->GetLevel() > d.GetLevel();
       t = arrangement.TrackAfter(t))
    if (t->IsParameterTrack() && t->GetChainHost() == &d && visit(*t)) return;
}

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

}  // namespace

namespace {

// The place of a new parameter track of D: after D and the parameter
// tracks deeper than D that directly follow it.
Track* ParameterTrackPlace(const Arrangement& arrangement, const Track& d) {
  Track* t = arrangement.TrackAfter(&d);
  while (t != nullptr && t->IsParameterTrack() && t->GetLevel() > d.GetLevel()) t = arrangement.TrackAfter(t);
  return t;
}

}  // namespace

void Recorder::CommitParameter(LockToken& token, RecordedController& record) {
  auto* t = static_cast<Track*>(record.track.Get());
  const auto* parameter = static_cast<const Parameter*>(static_cast<const DatabaseObject*>(record.parameter.Get()));
  // Values recorded as curves go to the curve recorder, which this commit
  // does not drive: they are passed over.
  if (t != nullptr && parameter != nullptr && !parameter->RecordsAsCurve()) {
    Track* target = FindEventTrack(*t, {parameter, EventKind::Param});
    if (target == nullptr && t->FindDeviceTrack() == t && t->Derived().recordActive && current_ != nullptr) {
      auto* made = new Track(token);
      made->SetLevel(token, t->GetLevel() + 1);
      made->SetParameterTrack(token, true);
      made->SetHeight(token, t->GetArrangement()->GetDefaultLaneHeight());
      made->SetName(token, L"Parameter Events");
      InsertTrack(token, *current_, made, ParameterTrackPlace(*t->GetArrangement(), *t));
      target = made;
    }
    TimedPlayer* player = target != nullptr && target->Derived().recordActive
                              ? ArrangementPlayerAt(*target, record.time)
                              : nullptr;
    if (player != nullptr) {
      const std::int64_t position = std::max<std::int64_t>(player->ToOwnPosition(token, record.time), 0);
      for (Event* e = target->FirstEvent(); e != nullptr && e->position <= position; e = target->events.Next(e))
        if (e->IsParam() && e->position == position && static_cast<ParamEvent*>(e)->GetParameter() == parameter) {
          AppendToPass(token, *player, DeleteEventsAction::FromEvent(e));
          break;
        }
      auto* made = CreateEventOf<ParamEvent>();
      made->Set(position, record.value, const_cast<Parameter*>(parameter), target);
      AppendToPass(token, *player, std::make_unique<NewEventAction>(made, false, true));
      player->lastPosition = std::max(player->lastPosition, position);
    }
  }
  core_.ControllerPool().Give(&record);
}

void Recorder::CommitSysEx(LockToken& token, RecordedSysEx& record) {
  auto* t = static_cast<Track*>(record.track.Get());
  Track* target = t != nullptr ? FindEventTrack(*t, {nullptr, EventKind::SysEx}) : nullptr;
  if (t != nullptr && target == nullptr && t->FindDeviceTrack() == t && t->Derived().recordActive &&
      current_ != nullptr) {
    auto* made = new Track(token);
    made->SetLevel(token, t->GetLevel() + 1);
    made->SetParameterTrack(token, true);
    made->SetName(token, L"SysEx Events");
    InsertTrack(token, *current_, made, ParameterTrackPlace(*t->GetArrangement(), *t));
    target = made;
  }
  TimedPlayer* player =
      target != nullptr && target->Derived().recordActive ? ArrangementPlayerAt(*target, record.time) : nullptr;
  if (player != nullptr && record.bytes != nullptr && record.length > 0) {
    const std::int64_t position = std::max<std::int64_t>(player->ToOwnPosition(token, record.time), 0);
    auto* made = CreateEventOf<SysExEvent>();
    made->position = position;
    made->data = record.bytes.release();
    made->size = std::uint32_t(record.length);
    made->SetTrack(target);
    AppendToPass(token, *player, std::make_unique<NewEventAction>(made, false, true));
    player->lastPosition = std::max(player->lastPosition, position);
  }
  core_.SysExPool().Give(&record);
}
