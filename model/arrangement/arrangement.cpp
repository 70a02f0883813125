#include "model/arrangement/arrangement.h"

#include <algorithm>

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "model/copying/copy_pass.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/events/event_players.h"
#include "model/devices/device_object_casts.h"
#include "model/objects/object_icon.h"

namespace {
constexpr std::int8_t kStructureCallbackPriority = 32;
}  // namespace

ZoomSnapshots& DefaultZoomSnapshots() noexcept {
  static ZoomSnapshots defaults;
  return defaults;
}

Arrangement::Arrangement(LockToken& token) : Sequence(token), master_(token) {
  InitName(GetText(text_id::text_arrangement_newarrangement));
  InitCommon(token);
}

Arrangement::Arrangement(LockToken& token, const Arrangement& source)
    : Sequence(token, source, 0, 0),
      master_(token),
      monoPanLaw_(source.monoPanLaw_),
      rmsMeterScale_(source.rmsMeterScale_),
      rmsMeterWindow_(source.rmsMeterWindow_),
      tagCount_(source.tagCount_),
      tags_(source.tags_) {
  InitCommon(token);
  snapshots_ = source.snapshots_;
  autoMidiInputMap_.Set(source.autoMidiInputMap_.Get(), &InputMapsChanged);
  autoAudioInputMap_.Set(source.autoAudioInputMap_.Get(), &InputMapsChanged);
  RecomputeTagFilterMask();

  rebuildsSuspended_ = true;
  std::vector<Track*> copies;
  copies.reserve(source.tracks_.Count());
  for (Track* t = source.tracks_.First(); t != nullptr; t = source.tracks_.Next(t)) {
    auto* copy = new Track(token, *t);
    AddTrack(token, copy, nullptr);
    copies.push_back(copy);
  }
  rebuildsSuspended_ = false;
  RebuildTrackStructure(token);

  EventEditScope scope(token, *this);
  scope.Begin();
  Event* previous = nullptr;
  for (Event* e = source.FirstEvent(); e != nullptr; e = source.NextEvent(e)) {
    Event* clone = Event::Clone(e);
    if (clone == nullptr) continue;
    if (const auto* track = static_cast<const Track*>(e->GetTrack())) {
      const int index = track->trackIndex;
      clone->SetTrack(index >= 0 && index < static_cast<int>(copies.size()) ? copies[index] : nullptr);
    }
    scope.Insert(clone, previous);
    previous = clone;
  }
  scope.Commit();
}

void Arrangement::InitCommon(LockToken& token) {
  SetType(ObjectType::Arrangement);
  SetKind(SequenceKind::Arrangement);
  master_.props_.level = -1;
  master_.arrangement_ = this;
  snapshots_ = DefaultZoomSnapshots();
  structureCallback_.SetPriority(kStructureCallbackPriority);
  structureCallback_.ConnectTo(InputMapsChanged);
  PropertiesChanged.ConnectTo(Changed);
  CreatePlayTimeline();
  EventEditScope scope(token, *this);
  scope.Begin();
  tempoMap_.Rebuild(*this);
  scope.Commit();
}

Arrangement::~Arrangement() {
  structureCallback_.Close();
  // Tracks normally go in OnDelete; an arrangement destroyed on its own
  // still frees them.
  while (Track* t = tracks_.Last()) {
    TrackList::Unlink(t);
    t->arrangement_ = nullptr;
    delete t;
  }
  autoMidiInputMap_.Reset();
  autoAudioInputMap_.Reset();
  focusTrack_.Reset();
  autoInputTrack_.Reset();
}

void Arrangement::OnDelete(LockToken& token, DatabaseObject* projectRoot) {
  {
    EventEditScope scope(token, *this);
    scope.Begin();
    while (Event* e = FirstEvent()) {
      scope.Remove(e);
      Event::Delete(e, true);
    }
    scope.Commit();
  }
  History().Clear();
  ReleaseRefs();
  // Deleted tracks must not queue a rebuild of an arrangement that goes.
  structureCallback_.DisconnectFromAll();
  rebuildsSuspended_ = true;
  while (Track* t = tracks_.Last()) {
    RemoveTrack(token, t, false);
    t->ReleaseRefs();
    delete t;
  }
  rebuildsSuspended_ = false;
  RebuildTrackStructure(token);
  structureCallback_.DisconnectFromAll();
  structureCallback_.CancelPending();
  tempoMap_.Clear();
  Sequence::OnDelete(token, projectRoot);
}

std::int64_t Arrangement::FromMicroseconds(LockToken& token, std::int64_t microseconds) const {
  return IsTickBased() ? tempoMap_.FromMicroseconds(microseconds) : Sequence::FromMicroseconds(token, microseconds);
}

std::int64_t Arrangement::ToMicroseconds(LockToken& token, std::int64_t position) const {
  return IsTickBased() ? tempoMap_.ToMicroseconds(position) : Sequence::ToMicroseconds(token, position);
}

void Arrangement::SetEndPosition(LockToken& token, std::int64_t position) {
  Sequence::SetEndPosition(token, position);
  if (GetChangeDepth() == 0) FitBounceSounds(token);
}

void Arrangement::FitBounceSounds(LockToken& token) {
  const std::int64_t end = GetEndPosition();
  std::vector<Event*> fits;
  for (Track* t = tracks_.First(); t != nullptr; t = tracks_.Next(t)) {
    Event* last = FittedBounceSound(*t);
    if (last == nullptr) continue;
    const std::int64_t length = end - last->position;
    if (length >= 0 && length != last->length) fits.push_back(last);
  }
  if (fits.empty()) return;
  EventEditScope scope(token, *this);
  scope.Begin();
  for (Event* e : fits) scope.SetLength(e, end - e->position, false);
  scope.Commit();
}

Event* Arrangement::FittedBounceSound(const Track& track) {
  if (!track.bounceEnabled || !track.laneHidden || !track.hidden) return nullptr;
  Event* last = track.events.Last();
  return last != nullptr && last->IsSound() ? last : nullptr;
}

std::vector<Sequence::FittedLength> Arrangement::FittedLengths() const {
  std::vector<FittedLength> lengths;
  for (const Track* t = tracks_.First(); t != nullptr; t = tracks_.Next(t))
    if (const Event* last = FittedBounceSound(*t)) lengths.push_back({last, last->length});
  return lengths;
}

void Arrangement::RestoreFittedLengths(LockToken& token, const std::vector<FittedLength>& lengths) {
  if (lengths.empty()) return;
  // Only events found on the tracks now are touched: a kept pointer is
  // compared, never followed.
  std::vector<std::pair<Event*, std::int64_t>> changes;
  for (Track* t = tracks_.First(); t != nullptr; t = tracks_.Next(t)) {
    Event* last = FittedBounceSound(*t);
    if (last == nullptr) continue;
    for (const FittedLength& kept : lengths)
      if (kept.event == last && kept.length != last->length) changes.push_back({last, kept.length});
  }
  if (changes.empty()) return;
  EventEditScope scope(token, *this);
  scope.Begin();
  for (auto [e, length] : changes) scope.SetLength(e, length, false);
  scope.Commit();
}

// --- Tracks ----------------------------------------------------------------

Track* Arrangement::CreateTrack(LockToken& token, Track*& parent, Track*& before, DatabaseObject* deviceMap) {
  if (before != nullptr && parent == nullptr) {
    parent = before->ChainTop()->GetChainHost();
  } else if (const DeviceMap* map = AsDeviceMap(deviceMap); map != nullptr && map->IsAudioOutputMap()) {
    parent = &master_;
    before = nullptr;
  } else {
    PlaceNewTrack(token, parent, before);
  }
  if (parent == nullptr) parent = &master_;
  auto* track = new Track(token);
  track->props_.name = deviceMap != nullptr ? deviceMap->GetName() : Track::MakeDefaultName(*parent);
  track->props_.level = std::clamp(parent->GetLevel() + 1, 0, 63);
  track->props_.height = defaultTrackHeight_;
  track->props_.tags = DefaultTagMask();
  return track;
}

void Arrangement::AddTrack(LockToken& token, Track* track, Track* before) {
  if (track == nullptr) return;
  if (before != nullptr && !tracks_.Contains(before)) before = nullptr;
  track->arrangement_ = this;
  tracks_.Insert(track, before);
  structureCallback_.ConnectTo(track->Changed);
  RequestLinkRebuild();
  if (GetFocusTrack() == nullptr) SetFocusTrack(token, track);
  RebuildTrackStructure(token);
  MarkModified(token, true);
}

void Arrangement::TakeOutTrack(LockToken& token, Track* track) {
  for (Track* m = track->members_.First(); m != nullptr; m = track->members_.First()) {
    Track::MemberList::Unlink(m);
    if (m->derived_.chainHost == track) m->derived_.chainHost = nullptr;
  }
  for (Track* c = track->children_.First(); c != nullptr; c = track->children_.First()) {
    Track::ChildList::Unlink(c);
    if (c->derived_.parent == track) c->derived_.parent = nullptr;
  }
  TrackList::Unlink(track);
  structureCallback_.DisconnectFrom(track->Changed);
  track->ClearStructureLinks();
  track->arrangement_ = nullptr;
  for (ObjectRef& port : track->inputPorts_) port.Reset();
  if (GetAutoInputTrack() == track) autoInputTrack_.Reset();
}

void Arrangement::RemoveTrack(LockToken& token, Track* track, bool unload) {
  if (track == nullptr || !tracks_.Contains(track)) return;
  if (playerCount > 0)
    for (Event* e = track->events.First(); e != nullptr; e = track->events.Next(e))
      if (e->playerCount != 0) StopEventPlayers(token, e);
  if (track->surfaceStrip >= 0) {
    track->surfaceStrip = -1;
    track->Changed.Emit();
    SurfaceStripsChanged.Emit();
  }
  if (GetFocusTrack() == track) {
    Track* next = tracks_.Next(track);
    SetFocusTrack(token, next != nullptr ? next : tracks_.Previous(track));
    if (!track->hidden || track->GetChainChild() == nullptr) focusCheckRequested_ = true;
  }
  // Unloading a hosted device's instance is the instance loader's, which
  // hears of removed tracks through the routing signal.
  (void)unload;
  TakeOutTrack(token, track);
  RequestLinkRebuild();
  RebuildTrackStructure(token);
  MarkModified(token, true);
}

void Arrangement::MoveTrack(LockToken& token, Track* track, Track* before) {
  if (track == nullptr || track == before || !tracks_.Contains(track)) return;
  if (before != nullptr && !tracks_.Contains(before)) return;
  tracks_.Insert(track, before);
  RequestLinkRebuild();
  RebuildTrackStructure(token);
  MarkModified(token, true);
  if (GetFocusTrack() == track) FocusTrackChanged.Emit();
}

Track* Arrangement::NextTrack(const Track* track) const noexcept { return Track::NextInTree(&master_, track); }

Track* Arrangement::PreviousTrack(LockToken& token, const Track* track) const noexcept {
  return Track::PreviousInTree(&master_, track);
}

DatabaseObject* Arrangement::InitialPresetForDeviceMap(const DatabaseObject* map) const {
  const DeviceMap* mapping = AsDeviceMap(map);
  if (mapping == nullptr) return nullptr;
  if (mapping->GetKind() == DeviceMapKind::PluginFile && mapping->GetIndex() >= 0)
    for (Track* t = tracks_.First(); t != nullptr; t = tracks_.Next(t))
      if (const DeviceMap* other = AsDeviceMap(t->GetDeviceMap()); other != nullptr && other->IsSameDevice(*mapping))
        return nullptr;
  return mapping->FindLocalBankPreset();
}

// --- Focus and inputs ------------------------------------------------------

void Arrangement::PostFocusSignal() {
  if (Track* focus = GetFocusTrack()) focus->Changed.Post();
}

void Arrangement::SetFocusTrack(LockToken& token, Track* track) {
  if (track == GetFocusTrack()) return;
  focusTrack_.Set(track);
  if (autoMidiInputMap_.Get() != nullptr || autoAudioInputMap_.Get() != nullptr) {
    PostFocusSignal();
    structureCallback_.Post();
  }
  MarkModified(token, true);
  FocusTrackChanged.Emit();
}

void Arrangement::FocusTrackAndSelect(LockToken& token, Track* track) {
  SetFocusTrack(token, track);
  if (GetSelectedEventCount() == 0 && GetSelectionEnd() <= 0) return;
  EventEditScope scope(token, *this);
  scope.Begin();
  scope.DeselectAll();
  scope.Commit();
}

DatabaseObject* Arrangement::GetAutoMidiInputMap() const noexcept {
  return static_cast<DatabaseObject*>(autoMidiInputMap_.Get());
}

DatabaseObject* Arrangement::GetAutoAudioInputMap() const noexcept {
  return static_cast<DatabaseObject*>(autoAudioInputMap_.Get());
}

void Arrangement::SetAutoInputMap(LockToken& token, ObjectRef& reference, DatabaseObject* map) {
  if (reference.Get() == map) return;
  reference.Set(map, &InputMapsChanged);
  PostFocusSignal();
  MarkModified(token, true);
  InputMapsChanged.Emit();
}

void Arrangement::SetAutoMidiInputMap(LockToken& token, DatabaseObject* map) {
  SetAutoInputMap(token, autoMidiInputMap_, map);
}

void Arrangement::SetAutoAudioInputMap(LockToken& token, DatabaseObject* map) {
  SetAutoInputMap(token, autoAudioInputMap_, map);
}

// --- Properties ------------------------------------------------------------

void Arrangement::SetMonoPanLaw(LockToken& token, int hundredths) {
  if (hundredths == monoPanLaw_) return;
  monoPanLaw_ = hundredths;
  MarkModified(token, true);
  PropertiesChanged.Emit();
}

void Arrangement::SetRmsMeterScale(LockToken& token, int scale) {
  if (scale == rmsMeterScale_) return;
  rmsMeterScale_ = scale;
  MarkModified(token, true);
  RmsScaleChanged.Emit();
  Changed.Emit();
}

void Arrangement::SetRmsMeterWindow(LockToken& token, int milliseconds) {
  if (milliseconds == rmsMeterWindow_) return;
  rmsMeterWindow_ = milliseconds;
  MarkModified(token, true);
  PropertiesChanged.Emit();
}

// --- Tags ------------------------------------------------------------------

void Arrangement::RecomputeTagFilterMask() noexcept {
  tagFilterMask_ = 0;
  for (int i = 0; i < tagCount_; ++i)
    if (tags_[i].filter) tagFilterMask_ |= 1u << i;
}

void Arrangement::SetTagCount(LockToken& token, int count) {
  count = std::clamp(count, 0, kMaxTags);
  if (count == tagCount_) return;
  tagCount_ = count;
  RecomputeTagFilterMask();
  MarkModified(token, true);
  RebuildTrackStructure(token);
  TagsChanged.Emit();
}

void Arrangement::SetTagDefinition(LockToken& token, int index, const TagDefinition& definition) {
  if (index < 0 || index >= tagCount_) return;
  TagDefinition& tag = tags_[index];
  if (tag.name == definition.name && tag.exclusiveGroup == definition.exclusiveGroup &&
      tag.inherited == definition.inherited && tag.filter == definition.filter)
    return;
  tag.name = definition.name;
  tag.exclusiveGroup = definition.exclusiveGroup;
  const bool structural = tag.inherited != definition.inherited || tag.filter != definition.filter;
  if (structural) {
    tag.inherited = definition.inherited;
    tag.filter = definition.filter;
    RecomputeTagFilterMask();
    RebuildTrackStructure(token);
  }
  MarkModified(token, true);
  TagsChanged.Emit();
}

void Arrangement::SetTagFilter(LockToken& token, int index, bool on) {
  if (index < 0 || index >= tagCount_ || tags_[index].filter == on) return;
  tags_[index].filter = on;
  RecomputeTagFilterMask();
  MarkModified(token, true);
  RebuildTrackStructure(token);
  TagFilterChanged.Emit();
}

std::uint32_t Arrangement::DefaultTagMask() const noexcept {
  if (tagCount_ == 0) return 0;
  for (int n = tagCount_ - 1; n >= 0; --n)
    if (tags_[n].filter) return 1u << n;
  return 1u << (tagCount_ - 1);
}

// --- Zoom snapshots --------------------------------------------------------

void Arrangement::MarkSnapshotsChanged() {
  if (!IsModified()) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    MarkModified(hold, true);
  }
  SnapshotsChanged.Emit();
}

void Arrangement::InsertSnapshot(int index) {
  int& count = snapshots_.count;
  if (count >= kMaxZoomSnapshots || index < 0 || index > count) return;
  auto& entries = snapshots_.entries;
  if (index == count) {
    entries[index] = count > 0 ? entries[count - 1] : ZoomSnapshot{};
    entries[index].word = 15;
  } else {
    std::copy_backward(entries.begin() + index, entries.begin() + count, entries.begin() + count + 1);
  }
  ++count;
  MarkSnapshotsChanged();
}

void Arrangement::RemoveSnapshot(int index) {
  int& count = snapshots_.count;
  if (index < 0 || index >= count) return;
  std::copy(snapshots_.entries.begin() + index + 1, snapshots_.entries.begin() + count,
            snapshots_.entries.begin() + index);
  --count;
  MarkSnapshotsChanged();
}

void Arrangement::SwapSnapshots(int a, int b) {
  if (a < 0 || b < 0 || a >= snapshots_.count || b >= snapshots_.count || a == b) return;
  std::swap(snapshots_.entries[a], snapshots_.entries[b]);
  MarkSnapshotsChanged();
}

void Arrangement::SetSnapshot(int index, const ZoomSnapshot& value) {
  if (index < 0 || index >= snapshots_.count || snapshots_.entries[index] == value) return;
  snapshots_.entries[index] = value;
  if (index != 0) MarkSnapshotsChanged();
}

void Arrangement::ResetSnapshots(LockToken& token) {
  const ZoomSnapshots& defaults = DefaultZoomSnapshots();
  snapshots_.count = defaults.count;
  std::copy(defaults.entries.begin() + 1, defaults.entries.end(), snapshots_.entries.begin() + 1);
  MarkModified(token, true);
  SnapshotsChanged.Emit();
}

void Arrangement::StoreSnapshotsAsDefaults() const {
  ZoomSnapshots& defaults = DefaultZoomSnapshots();
  defaults.count = snapshots_.count;
  std::copy(snapshots_.entries.begin() + 1, snapshots_.entries.end(), defaults.entries.begin() + 1);
  defaults.entries[0].second = snapshots_.entries[0].second;
  defaults.entries[0].fourth = snapshots_.entries[0].fourth;
}

// --- Copies ----------------------------------------------------------------

void Arrangement::RelinkAfterCopy(LockToken& token) {
  Sequence::RelinkAfterCopy(token);
  const std::int32_t stamp = copyStamp;
  for (Track* t = tracks_.First(); t != nullptr; t = tracks_.Next(t)) {
    if (DatabaseObject* copy = CopyMadeInPass(t->GetInputMap(), stamp)) t->SetInputMap(token, copy);
    if (DatabaseObject* copy = CopyMadeInPass(t->GetDeviceMap(), stamp)) t->SetDeviceMap(token, copy);
    if (DatabaseObject* copy = CopyMadeInPass(t->GetPreset(), stamp)) t->SetPreset(token, copy);
    if (DatabaseObject* copy = CopyMadeInPass(t->GetParameter(), stamp)) t->SetParameter(token, copy);
  }
  if (DatabaseObject* copy = CopyMadeInPass(GetAutoMidiInputMap(), stamp)) SetAutoMidiInputMap(token, copy);
  if (DatabaseObject* copy = CopyMadeInPass(GetAutoAudioInputMap(), stamp)) SetAutoAudioInputMap(token, copy);
}

void Arrangement::RebuildOnSignal(void* self) {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  static_cast<Arrangement*>(self)->RebuildTrackStructure(hold);
}

const Bitmap* Arrangement::GetIcon(int variant) const { return ObjectIconBitmap(ObjectIcon::Arrangement, variant); }
