#include "devices/surfaces/surface_track_queries.h"

#include "devices/surfaces/surface_bank_state.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"

bool IsSurfaceEligible(const Track& track, const SurfaceBankState& bank) {
  if (track.IsChainChild() || track.hidden || track.laneHidden) return false;
  if (track.IsParameterTrack() && !bank.ShowsParameterTracks()) return false;
  const TrackDerived& d = track.Derived();
  if (d.masterChainMember) return bank.ShowsMasterChain();
  if (d.busChain) return bank.ShowsBusReturns();
  return bank.ShowsMainTracks();
}

Track* FindMasterFaderTrack(const Arrangement& arrangement) {
  const Track& root = arrangement.MasterTrack();
  Track* found = nullptr;
  for (Track* t = Track::NextInTree(&root, &root); t != nullptr && t->Derived().masterChainMember;
       t = Track::NextInTree(&root, t))
    if (t->Properties().gainEnabled) found = t;
  return found;
}

std::vector<Track*> SectionTracks(const Arrangement& arrangement, const SurfaceBankState& bank) {
  std::vector<Track*> tracks;
  const Track& root = arrangement.MasterTrack();
  Track* t = Track::NextInTree(&root, &root);
  while (t != nullptr) {
    if (IsSurfaceEligible(*t, bank)) tracks.push_back(t);
    const bool skipChildren = t->Properties().childTracksHidden && t->FirstChild() != nullptr;
    t = Track::NextInTree(&root, skipChildren ? t->LastDescendant() : t);
  }
  return tracks;
}

std::vector<Track*> GroupChildren(const Track& group, const SurfaceBankState& bank) {
  std::vector<Track*> children;
  for (Track* t = Track::NextInTree(&group, &group); t != nullptr; t = Track::NextInTree(&group, t)) {
    const Track* parent = t->GetParent();
    const bool child = parent == &group;
    const bool childParameter = t->IsParameterTrack() && parent != nullptr && parent->GetParent() == &group;
    if (!child && !childParameter) continue;
    if (t->Derived().masterChainMember || !IsSurfaceEligible(*t, bank)) continue;
    children.push_back(t);
  }
  return children;
}

bool IsAudioTrack(const Track& track) {
  const TrackProperties& p = track.Properties();
  return p.gainEnabled || p.panEnabled || track.HasMeter() || track.IsBounceEnabled() || track.Derived().audioTrack;
}

std::wstring SurfaceTrackName(const Track& track) {
  const std::wstring name = track.GetDisplayName();
  const Track* host = track.GetChainHost();
  if (host == nullptr || host == track.GetParent()) return name;
  return name + L" (" + host->GetDisplayName() + L")";
}
