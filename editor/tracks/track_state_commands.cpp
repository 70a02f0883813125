/*
 * Switches the play states and view states of tracks. The play-state toggles choose a target
 * track, through FindTrackCarrying or BypassTarget, and hand an action to that track's
 * arrangement. The view switches write the track directly; when one of them has just hidden
 * something, the events on the hidden tracks are deselected inside a single EventEditScope.
 */
#include "editor/tracks/track_state_commands.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "actions/tracks/play_state_actions.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/tracks/track.h"

namespace {

// Without an arrangement the action is dropped unperformed.
void Perform(LockToken& token, Track& track, std::unique_ptr<EditAction> action) {
  if (Arrangement* arrangement = track.GetArrangement()) arrangement->PerformAction(token, std::move(action));
}

// The track whose mappings a bypass switch of `track` acts on.
Track* BypassTarget(Track& track) {
  // Ends at null when the parents run out while still on parameter tracks; the callers then do
  // nothing.
  Track* t = &track;
  while (t != nullptr && t->IsParameterTrack()) t = t->GetParent();
  return t;
}

// Deselects a selected event; an event of a lane (bundle) takes its whole
// lane with it.
void Deselect(EventEditScope& scope, Event* event) {
  if (!event->IsSelected()) return;
  if (event->GetBundle() != 0) scope.SelectBundle(event->GetBundle(), false);
  else scope.SetSelected(event, false);
}

// Deselects the selected events of the tracks `hides` picks, in one change.
template <class Hides>
void DeselectEventsOf(LockToken& token, Arrangement& arrangement, Hides hides) {
  // Saves opening an edit scope and walking the events when nothing is selected.
  if (arrangement.GetSelectedEventCount() == 0) return;
  EventEditScope scope(token, arrangement);
  scope.Begin();
  for (Event* e = arrangement.FirstEvent(); e != nullptr; e = arrangement.NextEvent(e))
    if (e->HasTrack() && e->GetTrack() != nullptr && hides(*e->GetTrack())) Deselect(scope, e);
  scope.Commit();
}

}  // namespace

void ToggleTrackSolo(LockToken& token, Track& track, std::uint32_t flags) {
  // Flags 5 leave mode 4 and toggle automatic solo; flags 1 leave mode 0 and toggle solo
  // exclusively; flags 2 and 6 leave modes that return here.
  const std::uint32_t mode = flags & toggle_flags::kSoloModeMask;
  if (mode != 0 && mode != toggle_flags::kAutomaticSolo) return;
  // Solo and automatic solo are searched together, so either one on a chain track draws both kinds
  // of toggle to it.
  Track* target = FindTrackCarrying(&track, [](const Track& t) {
    return t.Properties().solo || t.Properties().automaticSolo;
  });
  if (mode == toggle_flags::kAutomaticSolo)
    Perform(token, *target, std::make_unique<ToggleTrackAutomaticSoloAction>(target));
  else
    Perform(token, *target,
            std::make_unique<ToggleTrackSoloAction>(token, target, (flags & toggle_flags::kExclusive) != 0));
}

void ToggleTrackMute(LockToken& token, Track& track, std::uint32_t flags) {
  Track* target = FindTrackCarrying(&track, [](const Track& t) { return t.Properties().mute; });
  Perform(token, *target,
          std::make_unique<ToggleTrackMuteAction>(token, target, (flags & toggle_flags::kExclusive) != 0));
}

void ToggleTrackRecordArm(LockToken& token, Track& track, std::uint32_t flags) {
  Track* target = FindTrackCarrying(&track, [](const Track& t) { return t.Properties().recordArm; });
  Perform(token, *target,
          std::make_unique<ToggleTrackRecordArmAction>(token, target, (flags & toggle_flags::kExclusive) != 0));
}

void ToggleInputMapBypass(LockToken& token, Track& track) {
  if (Track* target = BypassTarget(track))
    Perform(token, *target, std::make_unique<ToggleInputMapBypassAction>(target));
}

void ToggleDeviceMapBypass(LockToken& token, Track& track) {
  if (Track* target = BypassTarget(track))
    Perform(token, *target, std::make_unique<ToggleDeviceMapBypassAction>(target));
}

void ToggleMinimizeTrackLane(LockToken& token, Track& track) {
  track.SetLaneMinimized(token, !track.Properties().laneMinimized);
}

void ToggleHideTrackLane(LockToken& token, Track& track) {
  Arrangement* arrangement = track.GetArrangement();
  // A track with no chain child is the chain end, whose lane cannot be hidden.
  if (arrangement == nullptr || track.GetChainChild() == nullptr) return;
  track.SetLaneHidden(token, !track.IsLaneHidden());
  if (!track.IsLaneHidden()) return;
  // Events name their track as a TrackEventList, so the track is compared through that base.
  const TrackEventList* own = &track;
  DeselectEventsOf(token, *arrangement, [own](const TrackEventList& t) { return &t == own; });
}

void ToggleCollapseChildTracks(LockToken& token, Track& track) {
  Track* end = track.ChainEnd();
  // Collapsing leaves the event selection alone, unlike hiding.
  if (end->FirstChild() != nullptr) end->SetChildTracksCollapsed(token, !end->Properties().childTracksCollapsed);
}

void ToggleHideChildTracks(LockToken& token, Track& track) {
  Track* end = track.ChainEnd();
  Arrangement* arrangement = end->GetArrangement();
  if (arrangement == nullptr || end->FirstChild() == nullptr) return;
  end->SetChildTracksHidden(token, !end->Properties().childTracksHidden);
  // Tested after the switch: showing the children again needs no deselection.
  if (!end->Properties().childTracksHidden) return;
  std::vector<const TrackEventList*> hidden;
  // Starts past the chain end itself, whose own events stay selected. The list is sorted so that
  // an event's track can be found by binary search.
  for (Track* t = Track::NextInTree(end, end); t != nullptr; t = Track::NextInTree(end, t)) hidden.push_back(t);
  std::sort(hidden.begin(), hidden.end());
  DeselectEventsOf(token, *arrangement, [&hidden](const TrackEventList& t) {
    return std::binary_search(hidden.begin(), hidden.end(), &t);
  });
}
