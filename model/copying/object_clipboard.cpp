#include "model/copying/object_clipboard.h"

#include <algorithm>

#include "model/arrangement/arrangement.h"
#include "model/devices/device_object_casts.h"
#include "model/devices/instance_state_store.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "samples/sound_channel.h"

namespace {

// The row index of the event's track; -1 without one.
std::int32_t TrackRowOf(const Event& event) {
  const TrackEventList* track = event.GetTrack();
  return track != nullptr ? track->trackIndex : -1;
}

// A plug-in or ReWire track first stores its running instance's state, so
// that a copy carries the current sound.
void StoreRunningState(LockToken& token, Track& track) {
  const DeviceMap* map = AsDeviceMap(track.GetDeviceMap());
  if (map != nullptr && map->IsPluginOrReWire()) StoreInstanceState(token, track);
}

}  // namespace

ObjectClipboard::~ObjectClipboard() {
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    Clear(hold);
  }
  events_.clear();
  tracks_.clear();
  for (SoundChannel* channel : soundData_) delete channel;
  soundData_.clear();
  source_.Reset();
}

void ObjectClipboard::Clear(LockToken& token) {
  source_.Reset();
  for (const ClipboardEvent& e : events_) Event::Delete(e.event, true);
  events_.clear();
  for (Track* track : tracks_) track->DeleteSelf(token);
  tracks_.clear();
  ReleaseSoundData(token);
  rangeCopy_ = false;
  start_ = length_ = 0;
  markerCount_ = anchor_ = trackDepth_ = 0;
}

DatabaseObject* ObjectClipboard::GetSourceProject() const noexcept {
  return static_cast<DatabaseObject*>(source_.Get());
}

void ObjectClipboard::SetSource(const DatabaseObject* object) {
  DatabaseObject* project = object != nullptr ? const_cast<DatabaseObject*>(object)->GetProject() : nullptr;
  if (source_.Get() != project) source_.Set(project);
}

void ObjectClipboard::Append(Event* copy, const Event& original) {
  if (copy == nullptr) return;
  copy->SetTrack(nullptr);
  events_.push_back({copy, TrackRowOf(original)});
}

void ObjectClipboard::CopySelectedEvents(LockToken& token, Sequence& sequence, std::int32_t anchor) {
  const Event* first = sequence.FirstEvent();
  while (first != nullptr && !first->IsSelected()) first = sequence.NextEvent(first);
  if (first == nullptr) return;
  Clear(token);
  SetSource(&sequence);
  start_ = first->position;
  anchor_ = anchor;
  std::int64_t end = start_;
  for (const Event* e = first; e != nullptr; e = sequence.NextEvent(e)) {
    if (!e->IsSelected()) continue;
    Append(Event::Clone(e), *e);
    if (e->Kind() == EventKind::Marker) ++markerCount_;
    end = std::max(end, e->End());
  }
  length_ = end - start_;
}

void ObjectClipboard::CopyTracks(LockToken& token, Track& track, bool withChildren, bool withEvents) {
  Clear(token);
  anchor_ = track.GetIndex();
  std::int32_t depth = 0;
  if (withChildren) {
    for (Track* t = track.GetChainChild(); t != nullptr; t = t->GetChainChild()) ++depth;
  } else {
    depth = track.GetChainChild() != nullptr ? 1 : 0;
  }
  trackDepth_ = depth;
  AppendTracks(token, track, withChildren, withEvents);
}

void ObjectClipboard::AppendTrackCopy(LockToken& token, Track& track) {
  StoreRunningState(token, track);
  tracks_.push_back(new Track(token, track));
}

void ObjectClipboard::AppendLooseTrack(LockToken& token, const Track& track) {
  tracks_.push_back(new Track(token, track));
}

void ObjectClipboard::AppendTracks(LockToken& token, Track& track, bool withChildren, bool withEvents) {
  Arrangement* arrangement = track.GetArrangement();
  SetSource(arrangement);
  AppendTrackCopy(token, track);
  const std::int32_t first = track.GetIndex();
  std::int32_t last = first;
  if (withChildren && arrangement != nullptr) {
    for (Track* t = arrangement->TrackAfter(&track); t != nullptr && t->GetLevel() > track.GetLevel();
         t = arrangement->TrackAfter(t)) {
      AppendTrackCopy(token, *t);
      last = t->GetIndex();
    }
  }
  if (!withEvents || arrangement == nullptr) return;
  for (const Event* e = arrangement->FirstEvent(); e != nullptr; e = arrangement->NextEvent(e)) {
    if (!e->HasTrack()) continue;
    const std::int32_t row = TrackRowOf(*e);
    if (row >= first && row <= last) Append(Event::Clone(e), *e);
  }
}
