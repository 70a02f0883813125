// Composite tracks while recording: each pass records into a take lane of
// the armed composite track (the first free lane at the end, a new one
// while there are fewer than the most takes kept, or, with the oldest take
// deleted, the last lane after every take moved up one lane), and the
// composite track plays the new take where it had nothing or where its
// last sound event is.

#include <algorithm>
#include <vector>

#include "actions/events/delete_events_action.h"
#include "actions/events/new_event_action.h"
#include "actions/properties/event_placement_actions.h"
#include "actions/sizing/split_events_action.h"
#include "actions/tracks/new_track_actions.h"
#include "core/text/date_time.h"
#include "engine/playback/recording/recorder.h"
#include "engine/playback/render/render_core.h"
#include "engine/players/timed_player.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/timeline/grid.h"
#include "model/tracks/track.h"

namespace {

// The first event of a lane that starts at or after u, or lasts past it.
Event* EventFrom(const Track& lane, std::int64_t u) noexcept {
  for (Event* e = lane.FirstEvent(); e != nullptr; e = lane.events.Next(e))
    if (e->position >= u || (e->IsRanged() && e->End() > u)) return e;
  return nullptr;
}

struct Lane {
  Track* track;
  Event* from;  // its event at or after the take start, or none
  bool usable;  // no later event than that one
};

}  // namespace

Track* Recorder::CompositeOf(const Track& lane) const noexcept {
  for (Track* up = lane.GetParent(); up != nullptr; up = up->GetParent())
    if (up->IsCompositeTrack()) return up;
  return nullptr;
}

void Recorder::CommitCompositeTrack(LockToken& token, TimedPlayer& l, Track& composite, std::int64_t o) {
  Arrangement& arrangement = *composite.GetArrangement();
  std::int64_t u = l.ToOwnPosition(token, o);
  if (arrangement.IsPunchInEnabled()) u = arrangement.GetPunchStart();
  else if (arrangement.IsTickBased()) u = SnapToGridFloor(&arrangement, u, grid_code::kBar);

  std::vector<Lane> lanes;
  for (Track* c = composite.FirstChild(); c != nullptr; c = composite.NextChild(c))
    if (!c->IsParameterTrack()) {
      Event* from = EventFrom(*c, u);
      lanes.push_back({c, from, from == nullptr || from == c->events.Last()});
    }
  const auto maxTakes = std::size_t(std::max(core_.preferences.maxCompTakes, 1));

  if (!lanes.empty() && lanes.back().from != nullptr && lanes.back().usable && core_.preferences.deleteOldestTake &&
      lanes.size() >= maxTakes) {
    // The run of usable lanes with takes that ends at the last lane.
    std::size_t first = lanes.size() - 1;
    while (first > 0 && lanes[first - 1].usable && lanes[first - 1].from != nullptr) --first;
    for (std::size_t i = first; i < lanes.size(); ++i) {
      if (lanes[i].from->position >= u) continue;
      auto split = std::make_unique<SplitEventAction>(token, arrangement, lanes[i].from, u);
      SplitEventAction* raw = split.get();
      AppendToPass(token, l, std::move(split));
      if (raw->RightPart() != nullptr) lanes[i].from = raw->RightPart();
    }
    AppendToPass(token, l, DeleteEventsAction::FromEvent(lanes[first].from));
    for (std::size_t i = first + 1; i < lanes.size(); ++i)
      AppendToPass(token, l, std::make_unique<MoveEventToTrackAction>(lanes[i].from, lanes[i - 1].track));
    lanes.back().from = nullptr;
  }

  Track* lane = nullptr;
  for (std::size_t i = lanes.size(); i > 0 && lanes[i - 1].from == nullptr; --i) lane = lanes[i - 1].track;
  if (lane == nullptr) {
    if (lanes.size() >= maxTakes) return;
    Track* parent = &composite;
    Track* last = composite.LastDescendant();
    Track* before = arrangement.TrackAfter(last != nullptr ? last : &composite);
    lane = arrangement.CreateTrack(token, parent, before, nullptr);
    InsertTrack(token, l, lane, before);
  }

  const std::wstring name = core_.preferences.timestampTakes ? FormatDateTime(CurrentFileTime(), TimePrecision::Minutes)
                                                             : std::wstring();
  auto* take = dynamic_cast<TimedPlayer*>(FindOrCreateTake(token, o, EventPlayer::kSoundPlayer, *lane, false, name));
  if (take == nullptr || take->parentEvent == nullptr || !take->parentEvent->IsSound()) return;
  take->audioTaken = true;
  take->newlyPlaced = true;
  const auto* v = static_cast<const SoundEvent*>(take->parentEvent);

  Event* w = EventFrom(composite, v->position);
  if (w == nullptr || w->position > v->position) {
    auto* copy = static_cast<SoundEvent*>(Event::Clone(v));
    copy->SetTrack(&composite);
    if (w != nullptr) copy->length = w->position - v->position;
    else take->compositeCopyMade = true;
    AppendToPass(token, l, std::make_unique<NewEventAction>(copy, false, true));
    return;
  }
  if (!w->IsSound() || w != composite.events.Last()) return;
  if (w->position < v->position) {
    auto split = std::make_unique<SplitEventAction>(token, arrangement, w, v->position);
    SplitEventAction* raw = split.get();
    AppendToPass(token, l, std::move(split));
    if (raw->RightPart() != nullptr) w = raw->RightPart();
  }
  AppendToPass(token, l,
               std::make_unique<SetCompositeTakeAction>(static_cast<SourceEvent*>(w), v->Source(), v->sourceOffset,
                                                        v->name != nullptr ? std::wstring(v->name) : std::wstring()));
}
