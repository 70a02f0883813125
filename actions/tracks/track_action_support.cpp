/*
 * Gives the track actions their common steps over a flat track list in which deeper levels mark
 * descendants. The walks start after a track and end at the first one that is not deep enough, so
 * they cover one unbroken run. The batch delays structure rebuilds until the outermost one ends,
 * and removal stores plug-in state before the track leaves.
 */
#include "actions/tracks/track_action_support.h"

#include "model/arrangement/arrangement.h"
#include "model/devices/device_object_casts.h"
#include "model/devices/instance_state_store.h"

Arrangement* AsArrangement(Sequence& owner) noexcept {
  return owner.GetType() == ObjectType::Arrangement ? static_cast<Arrangement*>(&owner) : nullptr;
}

// outer_ samples the flag before the body sets it; the other way round, no batch would count as
// the outer one and rebuild.
StructureBatch::StructureBatch(LockToken& token, Arrangement& arrangement)
    : token_(token), arrangement_(arrangement), outer_(!arrangement.AreRebuildsSuspended()) {
  arrangement_.SetRebuildsSuspended(true);
}

// Suspension is lifted before the rebuild is requested. An inner batch returns early and leaves it
// on for the outer one.
StructureBatch::~StructureBatch() {
  if (!outer_) return;
  arrangement_.SetRebuildsSuspended(false);
  arrangement_.RequestLinkRebuild();
  arrangement_.RebuildTrackStructure(token_);
}

void StoreRunningInstanceState(LockToken& token, Track& track) {
  const DeviceMap* map = AsDeviceMap(track.GetDeviceMap());
  if (map != nullptr && map->IsPluginOrReWire()) StoreInstanceState(token, track);
}

void TakeTrackOut(LockToken& token, Arrangement& arrangement, Track& track) {
  StoreRunningInstanceState(token, track);
  arrangement.RemoveTrack(token, &track, true);
}

void DestroyOwnedTracks(std::vector<Track*>& tracks) {
  if (tracks.empty()) return;
  ProjectLockGuard guard(ProjectLockGuard::Mode::Exclusive);
  for (Track* track : tracks) track->DeleteSelf(guard);
  tracks.clear();
}

bool UsesSubtree(const Track& track, bool withChildren) noexcept {
  const TrackProperties& p = track.Properties();
  return withChildren || p.childTracksCollapsed || p.childTracksHidden || track.hidden;
}

std::vector<Track*> FollowingDescendants(const Arrangement& arrangement, const Track& track) {
  std::vector<Track*> tracks;
  for (Track* t = arrangement.TrackAfter(&track); t != nullptr && t->GetLevel() > track.GetLevel();
       t = arrangement.TrackAfter(t))
    tracks.push_back(t);
  return tracks;
}

void ShiftDeeperFollowers(LockToken& token, const Arrangement& arrangement, const Track& after, int deeperThan,
                          int delta) {
  // With bound 1 and delta +1, following levels 2, 3, 1, 2 become 3, 4, 1, 2: the walk does not
  // resume past the 1.
  for (Track* t = arrangement.TrackAfter(&after); t != nullptr && t->GetLevel() > deeperThan;
       t = arrangement.TrackAfter(t))
    t->SetLevel(token, t->GetLevel() + delta);
}

void ShiftWithDeeperFollowers(LockToken& token, const Arrangement& arrangement, Track& track, int delta) {
  const int level = track.GetLevel();
  ShiftDeeperFollowers(token, arrangement, track, level, delta);
  track.SetLevel(token, level + delta);
}

std::wstring SwitchActionName(bool isOn, const wchar_t* what) {
  return std::wstring(isOn ? L"Disable " : L"Enable ") + what;
}
