/*
 * Inserts, deletes and moves tracks and effect chains through actions performed on the
 * arrangement, gathered in a named compound where an edit takes several. Chain tracks are nested,
 * each the parent of the next, so steps along a chain follow GetParent and GetChainChild, while
 * moves among siblings end in PerformMove. PassChainControls runs before a track leaves its place
 * in a chain and after it arrives at a new one, so the order of calls matters.
 */
#include "editor/tracks/track_structure_commands.h"

#include <memory>
#include <vector>

#include <fmt/xchar.h>

#include "actions/compound_action.h"
#include "actions/tracks/delete_track_actions.h"
#include "actions/tracks/move_track_actions.h"
#include "actions/tracks/new_track_actions.h"
#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "editor/tracks/bus_return_tracks.h"
#include "editor/tracks/chain_controls.h"
#include "editor/tracks/track_list_walk.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_object_casts.h"
#include "model/tracks/track.h"

namespace {

CompoundAction* OpenCompound(LockToken& token, Arrangement& arrangement, const std::wstring& name) {
  CompoundAction* compound = PerformCompoundAction(arrangement, token);
  if (compound != nullptr) compound->SetName(name);
  return compound;
}

bool HasHiddenChildren(const Track& track) {
  const TrackProperties& p = track.Properties();
  return track.FirstChild() != nullptr && (p.childTracksCollapsed || p.childTracksHidden);
}

// Whether the track sits directly below a bus send (or is no chain child).
bool BelowChainTopOrSend(const Track& track) {
  return !track.IsChainChild() || (track.GetParent() != nullptr && IsBusSend(track.GetParent()->GetDeviceMap()));
}

void PerformMove(LockToken& token, Arrangement& arrangement, Track& track, Track* before, int level) {
  // The action takes a level difference: from level 3 to level 2 it gets -1. The final true takes
  // the subtree along.
  arrangement.PerformAction(token, std::make_unique<MoveTrackAction>(&track, before, level - track.GetLevel(), true));
}

}  // namespace

Track* InsertEffectTrack(LockToken& token, DatabaseObject* map, Track& track, bool focus) {
  Arrangement* arrangement = track.GetArrangement();
  if (arrangement == nullptr) return nullptr;
  const std::wstring endName = track.ChainEnd()->GetDisplayName();
  CompoundAction* compound =
      OpenCompound(token, *arrangement,
                   map != nullptr ? fmt::format(L"Insert '{}' on '{}' track", map->GetName(), endName)
                                  : fmt::format(L"Insert empty effect track on '{}' track", endName));
  // Worked out before the insertion, as the answer depends on the track's present parent.
  const bool takesControls = !IsBusSend(map) && BelowChainTopOrSend(track);
  auto insert = std::make_unique<NewEffectTrackAction>(token, *arrangement, map, &track);
  Track* made = insert->NewTrack();
  // Failure ends here, before controls or focus would go to a track that was not inserted.
  if (!CompoundAction::PerformAndAppendTo(compound, token, *arrangement, std::move(insert))) return nullptr;
  if (takesControls) PassChainControls(token, compound, *arrangement, *made, track);
  const DeviceMap* m = AsDeviceMap(map);
  if (m != nullptr && m->HasAudioChannels()) GiveChainFaderAndMeter(token, compound, *arrangement, track);
  if (focus) arrangement->SetFocusTrack(token, made);
  return made;
}

void DeleteTrackWithParameterTracks(LockToken& token, Track& track, CompoundAction* compound) {
  Arrangement* arrangement = track.GetArrangement();
  if (arrangement == nullptr) return;
  // Collected first, because deleting a child during the walk would break the step to its next
  // sibling. The track itself goes last, after its parameter tracks.
  std::vector<Track*> tracks;
  for (Track* c = track.FirstChild(); c != nullptr; c = track.NextChild(c))
    if (c->IsParameterTrack()) tracks.push_back(c);
  tracks.push_back(&track);
  for (Track* t : tracks)
    CompoundAction::PerformAndAppendTo(compound, token, *arrangement, std::make_unique<DeleteTrackAction>(token, t));
}

void DeleteTrack(LockToken& token, Track& track, bool thisTrackOnly, bool withChildTracks) {
  Arrangement* arrangement = track.GetArrangement();
  if (arrangement == nullptr) return;
  // Keeps the last track of the master chain; its parameter tracks and effect tracks can still be
  // deleted.
  if (IsMasterChainTrack(track) && !track.IsParameterTrack() && track.GetChainChild() == nullptr) return;
  // Collapsed or hidden children go along unless `thisTrackOnly` is set; `withChildTracks`
  // overrides that flag.
  if (withChildTracks || (!thisTrackOnly && HasHiddenChildren(track))) {
    // At a chain end the deletion starts from the chain top, otherwise from the track itself.
    Track* group = track.GetChainChild() == nullptr && track.IsChainChild() ? track.ChainTop() : &track;
    arrangement->PerformAction(token, std::make_unique<DeleteTrackGroupAction>(token, group));
    return;
  }
  if (Track* child = track.GetChainChild()) {
    CompoundAction* compound = OpenCompound(
        token, *arrangement, track.IsBounceWithoutDevice() ? L"Delete bounce track" : L"Delete effect track");
    PassChainControls(token, compound, *arrangement, *child, track);
    DeleteTrackWithParameterTracks(token, track, compound);
    return;
  }
  CompoundAction* compound = OpenCompound(token, *arrangement, GetText(text_id::edit_DeleteTrack));
  // Each deletion brings the next parent of the chain up to the track.
  for (Track* parent = track.GetParent(); track.IsChainChild() && parent != nullptr; parent = track.GetParent()) {
    DeleteTrackWithParameterTracks(token, *parent, compound);
    // An unchanged parent means its deletion did not happen, and without this break the loop would
    // not end.
    if (track.GetParent() == parent) break;
  }
  DeleteTrackWithParameterTracks(token, track, compound);
}

namespace track_commands {

void MoveTrack(LockToken& token, Track& track, int steps) {
  Track* top = track.ChainTop();
  Arrangement* arrangement = top->GetArrangement();
  Track* parent = top->GetParent();
  if (arrangement == nullptr || parent == nullptr || steps == 0) return;
  if (steps < 0) {
    if (parent->FirstChild() == top) return;
    Track* destination = top;
    for (int i = 0; i < -steps && parent->PreviousChild(destination) != nullptr; ++i)
      destination = parent->PreviousChild(destination);
    PerformMove(token, *arrangement, *top, destination, destination->GetLevel());
    return;
  }
  if (parent->LastChild() == top) return;
  Track* destination = top;
  // One step more than asked, since the track lands before the destination: 1 step down from the
  // second sibling finds the fourth and lands after the third.
  for (int i = 0; i <= steps && destination != nullptr; ++i) destination = parent->NextChild(destination);
  if (destination != nullptr) {
    PerformMove(token, *arrangement, *top, destination, destination->GetLevel());
    return;
  }
  // Past the last sibling the chain goes behind the parent's subtree, at child level so that it
  // stays inside the parent; under the master track, null stands for the end of the list.
  Track* after = parent == &arrangement->MasterTrack() ? nullptr : TrackAfterSubtree(*arrangement, *parent);
  PerformMove(token, *arrangement, *top, after, parent->GetLevel() + 1);
}

}  // namespace track_commands

void MoveTrackUnder(LockToken& token, Track& track, Track& newParent) {
  Arrangement* arrangement = track.GetArrangement();
  if (arrangement == nullptr || newParent.GetArrangement() != arrangement) return;
  // Refuses the track itself or one of its descendants as the new parent, which would make a loop.
  for (const Track* t = &newParent; t != nullptr; t = t->GetParent())
    if (t == &track) return;
  const Track* last = newParent.LastDescendant();
  Track* before = arrangement->TrackAfter(last != nullptr ? last : &newParent);
  PerformMove(token, *arrangement, track, before, newParent.GetLevel() + 1);
}

void MoveEffectTrackBy(LockToken& token, Track& track, int steps) {
  Track* destination = &track;
  if (steps > 0) {
    // Goes one further than `steps`, because MoveEffectTrack puts the track above its destination:
    // 1 step down needs the child's child. With just one chain child the destination is that
    // child, and nothing moves.
    for (int i = 0; i <= steps && destination->GetChainChild() != nullptr; ++i)
      destination = destination->GetChainChild();
  } else if (track.IsChainChild()) {
    for (int i = 0; i < -steps && destination->IsChainChild() && destination->GetParent() != nullptr; ++i)
      destination = destination->GetParent();
  }
  MoveEffectTrack(token, track, *destination);
}

void MoveEffectTrack(LockToken& token, Track& track, Track& destination) {
  Arrangement* arrangement = track.GetArrangement();
  Track* child = track.GetChainChild();
  // A chain end is not moved, and placing a track above itself or its own child would change
  // nothing.
  if (arrangement == nullptr || child == nullptr || &destination == &track || &destination == child) return;
  // Both are read before the chain changes, since the second depends on the destination's present
  // parent.
  const bool ownSend = IsBusSend(track.GetDeviceMap());
  const bool takesDestinationControls = BelowChainTopOrSend(destination);
  CompoundAction* compound = OpenCompound(token, *arrangement, L"Move effect track");
  PassChainControls(token, compound, *arrangement, *child, track);
  if (!CompoundAction::PerformAndAppendTo(compound, token, *arrangement,
                                          std::make_unique<MoveEffectTrackAction>(token, &track, &destination)))
    return;
  // Arriving at the chain top or right below a bus send, the track takes the controls from the
  // destination, unless it is a bus send itself.
  if (!ownSend && takesDestinationControls) PassChainControls(token, compound, *arrangement, track, destination);
}
