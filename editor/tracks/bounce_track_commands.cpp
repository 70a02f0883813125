/*
 * Puts bounce tracks into chains and switches them between recording, playback and rendering.
 * CreateBounceTrack looks for the place in the chain, then inserts the track, moves the chain
 * controls over and hands on the bounce role, all within one compound action. ToggleTrackBounce
 * finds the chain's bounce track, or has an offline one made, and picks one action from its mode
 * and the flags. Offline rendering goes through the shared request function, and without one
 * nothing is rendered.
 */
#include "editor/tracks/bounce_track_commands.h"

#include <memory>

#include <fmt/xchar.h>

#include "actions/compound_action.h"
#include "actions/tracks/bounce_track_actions.h"
#include "actions/tracks/new_track_actions.h"
#include "editor/tracks/chain_controls.h"
#include "editor/tracks/track_action_makers.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_object_casts.h"
#include "model/tracks/track.h"

namespace {

bool HasAudioOutput(const Track& track) {
  const DeviceMap* map = AsDeviceMap(track.GetDeviceMap());
  return map != nullptr && map->GetOutputLayout() != 0;
}

// A send inside a chain: audio out and none in, with a device above it that
// also sends audio on.
bool IsSendInsideChain(const Track& track) {
  const DeviceMap* map = AsDeviceMap(track.GetDeviceMap());
  if (map == nullptr || map->GetOutputLayout() == 0 || map->GetInputLayout() != 0) return false;
  for (const Track* t = track.GetParent(); t != nullptr; t = t->GetParent())
    if (HasAudioOutput(*t)) return true;
  return false;
}

// The track the new bounce track goes above: up the chain, stopping below a
// top-level track and below a send inside the chain.
Track* BounceInsertionPoint(Track& track, const Arrangement& arrangement) {
  Track* t = &track;
  // Take a chain of A at top level, B below it and C at the end. From C the climb reaches B and
  // stops there, because B's parent A sits directly under the master track; the bounce track then
  // goes between A and B.
  while (t->IsChainChild()) {
    Track* parent = t->GetParent();
    if (parent == nullptr || parent->GetParent() == &arrangement.MasterTrack() || IsSendInsideChain(*parent)) break;
    t = parent;
  }
  return t;
}

Track* MakeBounceTrack(LockToken& token, const Arrangement& arrangement, const Track& place) {
  auto* made = new Track(token);
  made->SetName(token, L"Bounce");
  made->SetUseDeviceName(token, true);
  made->SetLevel(token, place.GetLevel());
  made->SetLaneHidden(token, true);
  made->SetHeight(token, arrangement.GetDefaultTrackHeight());
  return made;
}

}  // namespace

BounceRenderRequest& TheBounceRenderRequest() noexcept {
  // The function's own static is built on the first call, so start-up code can set it whatever the
  // order of initialisation.
  static BounceRenderRequest request;
  return request;
}

void CreateBounceTrack(LockToken& token, Track& track, bool realtime) {
  Arrangement* arrangement = track.GetArrangement();
  if (arrangement == nullptr) return;
  // The old bounce track is looked up before the chain changes, while the search cannot yet meet
  // the new track.
  Track* previous = track.FindBounceTrack();
  Track* place = BounceInsertionPoint(track, *arrangement);
  CompoundAction* compound = PerformCompoundAction(*arrangement, token);
  const wchar_t* name = realtime ? L"Enable realtime bouncing of: {}" : L"Enable offline bouncing of: {}";
  if (compound != nullptr) compound->SetName(fmt::format(fmt::runtime(name), track.GetDisplayName()));
  Track* made = MakeBounceTrack(token, *arrangement, *place);
  // If the insertion fails, the remaining steps are skipped, as they need the new track in its
  // place.
  if (!CompoundAction::PerformAndAppendTo(compound, token, *arrangement,
                                          std::make_unique<NewParentTrackAction>(token, made, place)))
    return;
  // Controls stay where they are only when the place is the end of the master chain; effect tracks
  // in that chain do pass theirs on.
  if (!IsMasterChainTrack(*place) || place->GetChainChild() != nullptr)
    PassChainControls(token, compound, *arrangement, *made, *place);
  // The old track's mode wins over the requested one: a realtime predecessor makes the new track
  // realtime even when offline was asked for.
  const bool mode = previous != nullptr ? previous->Properties().realtimeBounce : realtime;
  CompoundAction::PerformAndAppendTo(compound, token, *arrangement,
                                     std::make_unique<SetBounceTrackAction>(token, made, previous, mode));
}

void ToggleTrackBounce(LockToken& token, Track& track, std::uint32_t flags) {
  Arrangement* arrangement = track.GetArrangement();
  if (arrangement == nullptr) return;
  // A parameter track stands for its parent, whose chain end is then used.
  Track* start = track.IsParameterTrack() && track.GetParent() != nullptr ? track.GetParent()->ChainEnd()
                                                                         : track.ChainEnd();
  Track* bounce = track.FindBounceTrack();
  if (bounce == nullptr) bounce = start->FindBounceTrack();
  if (bounce == nullptr) {
    CreateBounceTrack(token, *start, false);
    // CreateBounceTrack returns nothing, so the search is repeated; finding none again means that
    // creation failed.
    bounce = start->FindBounceTrack();
  }
  if (bounce == nullptr) return;
  const bool toggle = (flags & bounce_flags::kToggle) != 0;
  // In realtime mode the toggle flag selects recording and its absence playback. In offline mode a
  // track that is playing back, or the toggle flag, switches playback; only a track that is not
  // playing, without the flag, goes on to render.
  if (bounce->Properties().realtimeBounce) {
    if (toggle) arrangement->PerformAction(token, MakeToggleTrackBounceRecordAction(*bounce, false));
    else arrangement->PerformAction(token, MakeToggleTrackBouncePlaybackAction(*bounce, false));
    return;
  }
  if (bounce->Properties().bouncePlayback || toggle) {
    arrangement->PerformAction(token, MakeToggleTrackBouncePlaybackAction(*bounce, false));
    return;
  }
  if (bounce->silent) return;
  if (const BounceRenderRequest& render = TheBounceRenderRequest())
    render(token, *arrangement, *bounce, (flags & bounce_flags::kPunchRange) != 0);
}
