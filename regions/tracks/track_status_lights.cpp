/*
 * Derives the four header states from a track's own properties, its derived state and the track
 * whose bounce it shows. StatusBounceTrack finds that track for a row; its result, null included,
 * can go straight into TrackStatusLights.
 */
#include "regions/tracks/track_status_lights.h"

#include "gui/controls/color_setup.h"
#include "model/tracks/track.h"

std::array<TrackStatusLight, kStatusRoleCount> TrackStatusLights(const Track& track, const Track* bounce) {
  const TrackProperties& p = track.Properties();
  const TrackDerived& d = track.Derived();
  const bool bouncePlays = bounce != nullptr && bounce->Derived().bouncePlaying;
  const bool bounceRecords = bounce != nullptr && bounce->Properties().bounceRecord;
  std::array<TrackStatusLight, kStatusRoleCount> lights{};
  lights[kStatusBounce] = {bouncePlays || bounceRecords, true,
                           bounce != nullptr && (bounce->Properties().bouncePlayback || bounce->Properties().bounceRecord),
                           bouncePlays ? ColorSetup::kBounceShades : ColorSetup::kRecordShades};
  lights[kStatusSolo] = {d.soloed, p.solo, p.solo || p.automaticSolo, ColorSetup::kSoloShades};
  // While the bounce plays, the mute light stays off even for a silent track; its frame still
  // follows the mute switch.
  lights[kStatusMute] = {track.silent && !bouncePlays, p.mute, p.mute, ColorSetup::kMuteShades};
  lights[kStatusRecord] = {d.recordActive, p.recordArm, p.recordArm, ColorSetup::kRecordShades};
  return lights;
}

const Track* StatusBounceTrack(const Track& track) {
  if (track.IsParameterTrack()) return nullptr;
  for (const Track* t = &track; t != nullptr; t = t->GetChainHost()) {
    if (t->IsBounceEnabled()) return t;
    if (!t->IsChainChild()) break;
  }
  return nullptr;
}
