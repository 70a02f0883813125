/*
 * Finds or makes the track that automates a device parameter. NewParameterTrack asks ParameterHost
 * for the track the parameter belongs to, and FindParameterTrackPlace then searches below that
 * host for an existing track and works out where a new one would go. Only when there is none is a
 * track set up and inserted, together with its curve, in one compound. AssignTrackParameter
 * instead changes the parameter of a given track.
 */
#include "editor/tracks/parameter_tracks.h"

#include <climits>

#include "actions/compound_action.h"
#include "actions/events/new_track_source_event.h"
#include "actions/tracks/new_track_actions.h"
#include "actions/tracks/track_assignment_actions.h"
#include "editor/tracks/plugin_editor_command.h"
#include "editor/tracks/track_list_walk.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_object_casts.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/tracks/track.h"

namespace {

bool IsMixerParameter(const Parameter& parameter) {
  // Relies on the mixer kinds lying side by side from kLevel to kSend.
  const std::uint8_t kind = parameter.GetKind();
  return kind >= parameter_kind::kLevel && kind <= parameter_kind::kSend;
}

// Level, pan and send belong to the first track up that plays audio; the
// other parameters to the first track up with a device.
Track* ParameterHost(Track& track, const Parameter& parameter) {
  if (!IsMixerParameter(parameter)) return FindDeviceTrackAbove(track);
  for (Track* t = &track; t != nullptr; t = t->GetParent()) {
    const DeviceMap* map = AsDeviceMap(t->GetDeviceMap());
    if (map != nullptr && !map->HasAudioChannels()) return nullptr;
    // The first match ends the search even when it is a track without a parent, which gives null
    // and not a host.
    if (t->Derived().audioTrack || map != nullptr) return t->GetParent() != nullptr ? t : nullptr;
  }
  return nullptr;
}

// When existing is set, the other two fields do not matter. Otherwise they say where a new track
// goes, and a null before means the end of the arrangement.
struct ParameterTrackPlace {
  Track* existing = nullptr;
  Track* before = nullptr;
  int level = 0;
};

// Walks the host's subtree without entering the subtrees of its tracks that
// are no parameter tracks.
ParameterTrackPlace FindParameterTrackPlace(const Arrangement& arrangement, const Track& host,
                                            const DatabaseObject* parameter) {
  ParameterTrackPlace place{nullptr, arrangement.TrackAfter(&host), host.GetLevel() + 1};
  const Track* lastChild = nullptr;
  int childLevel = INT_MAX;  // inside the subtree of a parameter track child while deeper than this
  for (Track* t = arrangement.TrackAfter(&host); t != nullptr && t->GetLevel() > host.GetLevel();) {
    // Take a host at level 1 followed by parameter track A at 2, parameter track A1 at 3 and audio
    // track B at 2. A becomes lastChild, A1 is only compared with the parameter as it is deeper
    // than 2, and B is skipped with its subtree. A new track then goes before B at level 2.
    if (t->GetLevel() <= childLevel) {
      if (!t->IsParameterTrack()) {
        t = TrackAfterSubtree(arrangement, *t);
        // Lets the next track count as a child again, whatever its level.
        childLevel = INT_MAX;
        continue;
      }
      lastChild = t;
      childLevel = t->GetLevel();
    }
    if (t->IsParameterTrack() && t->GetParameter() == parameter) {
      place.existing = t;
      return place;
    }
    t = arrangement.TrackAfter(t);
  }
  if (lastChild != nullptr) place = {nullptr, TrackAfterSubtree(arrangement, *lastChild), lastChild->GetLevel()};
  return place;
}

}  // namespace

std::unique_ptr<NewTrackAction> MakeNewTrackAction(Track* track, Track* before) {
  return std::make_unique<NewTrackAction>(track, before);
}

Track* NewParameterTrack(LockToken& token, Track& track, DatabaseObject* parameter, bool* created) {
  // Set first, so that the early returns below, an existing track included, report that nothing
  // was made.
  if (created != nullptr) *created = false;
  Arrangement* arrangement = track.GetArrangement();
  if (arrangement == nullptr || parameter == nullptr || parameter->GetType() != ObjectType::Parameter) return nullptr;
  Track* host = ParameterHost(track, static_cast<const Parameter&>(*parameter));
  if (host == nullptr) return nullptr;
  const ParameterTrackPlace place = FindParameterTrackPlace(*arrangement, *host, parameter);
  if (place.existing != nullptr) return place.existing;

  auto* made = new Track(token);
  made->SetName(token, parameter->GetName());
  made->SetUseDeviceName(token, true);
  made->SetParameterTrack(token, true);
  made->SetLevel(token, place.level);
  made->SetHeight(token, arrangement->GetDefaultLaneHeight());
  made->SetParameter(token, parameter);

  CompoundAction* compound = PerformCompoundAction(*arrangement, token);
  if (compound != nullptr) compound->SetName(L"New parameter track");
  // Without a compound the step is still performed, on its own.
  CompoundAction::PerformAndAppendTo(compound, token, *arrangement, MakeNewTrackAction(made, place.before));
  NewTrackSourceEvent(token, compound, 0, arrangement->GetEndPosition(), 0, false, SequenceKind::Curve, *made);
  if (created != nullptr) *created = true;
  return made;
}

void AssignTrackParameter(LockToken& token, Track& track, DatabaseObject* parameter) {
  Arrangement* arrangement = track.GetArrangement();
  // Null counts as a parameter here: clearing a track that has none adds no undo step.
  if (arrangement == nullptr || track.GetParameter() == parameter) return;
  arrangement->PerformAction(token, std::make_unique<AssignParameterAction>(&track, parameter));
}
