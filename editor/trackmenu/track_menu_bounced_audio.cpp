// Move Bounced Audio to New Track: the events of a chain's bounce track
// go to a new track beside the chain, in one undo step.
#include <string>
#include <vector>

#include "actions/compound_action.h"
#include "actions/properties/event_placement_actions.h"
#include "actions/tracks/new_track_actions.h"
#include "editor/trackmenu/track_menu_parts.h"
#include "editor/tracks/parameter_tracks.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/tracks/track.h"

namespace track_menu_parts {

namespace {

// The track under which a track is listed: its parent, but the chain end
// for a parameter track of an effect track.
Track* DisplayParentOf(Track& track) {
  Track* parent = track.GetParent();
  if (parent != nullptr && track.IsParameterTrack() && parent->GetChainChild() != nullptr) return parent->ChainEnd();
  return parent;
}

// The first event's sound names the new track; else the track's name with
// " Bounce".
std::wstring BouncedTrackName(const Track& track, const Event& first) {
  if (first.Kind() == EventKind::Sound)
    if (const DatabaseObject* sound = static_cast<const SoundEvent&>(first).Source()) return sound->GetName();
  std::wstring name = track.GetDisplayName();
  if (!name.empty()) name += L' ';
  return name + L"Bounce";
}

}  // namespace

Track* MoveBouncedAudio(LockToken& token, Track& track) {
  Arrangement* arrangement = track.GetArrangement();
  Track* bounce = track.FindBounceTrack();
  Event* first = bounce != nullptr ? bounce->FirstEvent() : nullptr;
  if (arrangement == nullptr || first == nullptr) return nullptr;
  std::vector<Event*> bounced;
  for (Event* e = first; e != nullptr; e = bounce->events.Next(e)) bounced.push_back(e);

  Track* parent = DisplayParentOf(*track.ChainTop());
  if (parent == nullptr || parent == &arrangement->MasterTrack()) parent = track.ChainEnd();
  Track* before = nullptr;
  Track* created = arrangement->CreateTrack(token, parent, before, nullptr);
  if (created == nullptr) return nullptr;
  created->SetName(token, BouncedTrackName(track, *first));
  if (const Track* fader = track.FindFaderTrack()) {
    const bool gain = fader->Properties().gainEnabled;
    created->SetFaderControls(token, gain, fader->Properties().panEnabled, 0, kMinLevel, 0);
    created->SetMeters(token, gain, false);
  }
  CompoundAction* compound = PerformCompoundAction(*arrangement, token);
  if (compound != nullptr) compound->SetName(L"Move bounced audio to new track");
  CompoundAction::PerformAndAppendTo(compound, token, *arrangement, MakeNewTrackAction(created, before));
  arrangement->SetFocusTrack(token, created);
  for (Event* e : bounced)
    CompoundAction::PerformAndAppendTo(compound, token, *arrangement,
                                       std::make_unique<MoveEventToTrackAction>(e, created));
  return created;
}

}  // namespace track_menu_parts
