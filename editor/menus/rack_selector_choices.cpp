/*
 * Turns the item picked in a rack popup back into a project object and applies it to the track.
 * The popup's choice carries object ids, so the object is looked up again under the exclusive
 * lock, and a choice whose track or object is gone changes nothing. MakeRackSelectorChoice picks
 * the action by selector and keeps a missing return track in a reference, which it offers once the
 * lock is free.
 */
#include "editor/menus/rack_selector_choices.h"

#include <utility>

#include "core/refs/object_ref.h"
#include "editor/tracks/parameter_tracks.h"
#include "editor/tracks/track_assignment_commands.h"
#include "editor/tracks/track_structure_commands.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"

namespace {

// The chosen object below the track's project; null for ids outside the list.
DatabaseObject* ChosenObject(Track& track, int chosen, int firstId, const std::vector<std::int32_t>& ids,
                             ObjectType type) {
  // The position in the popup is the index into ids: with firstId 100, a choice of 102 takes the
  // third id. Subtracting in long long keeps extreme values from overflowing, and a choice below
  // firstId turns negative and is refused.
  const long long index = static_cast<long long>(chosen) - firstId;
  Arrangement* arrangement = track.GetArrangement();
  if (index < 0 || index >= static_cast<long long>(ids.size()) || arrangement == nullptr) return nullptr;
  DatabaseObject* project = arrangement->GetProject();
  return project != nullptr ? project->FindById(ids[static_cast<std::size_t>(index)], type) : nullptr;
}

DatabaseObject* ChosenMap(Track& track, int chosen, int firstId, const std::vector<std::int32_t>& ids) {
  return ChosenObject(track, chosen, firstId, ids, ObjectType::DeviceMap);
}

void ApplyParameterChoice(Track& track, int chosen, const std::vector<std::int32_t>& ids, bool replace) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  DatabaseObject* parameter = ChosenObject(track, chosen, ObjectSelectorMenu::kRackFirstId, ids, ObjectType::Parameter);
  if (parameter == nullptr) return;
  // An empty parameter track takes the parameter directly, and a filled one only with replace. In
  // the other cases a separate parameter track is asked for.
  if (!track.IsParameterTrack() || (!replace && track.GetParameter() != nullptr)) {
    bool created = false;
    Track* made = NewParameterTrack(token, track, parameter, &created);
    // Focus moves only when the track is new, not when NewParameterTrack reports that none was
    // created.
    if (created) made->GetArrangement()->SetFocusTrack(token, made);
  } else {
    AssignTrackParameter(token, track, parameter);
  }
}

}  // namespace

// Takes the exclusive lock itself although MakeRackSelectorChoice already holds it, so it relies
// on one thread being able to take the lock again.
bool ApplyInputChoice(Track& track, int chosen, int firstId, const std::vector<std::int32_t>& ids) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  DatabaseObject* map = ChosenMap(track, chosen, firstId, ids);
  if (map == nullptr || map == track.GetInputMap()) return false;
  AssignTrackInput(token, track, map, true);
  return true;
}

bool ApplyDeviceChoice(Track& track, int chosen, int firstId, const std::vector<std::int32_t>& ids) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  DatabaseObject* map = ChosenMap(track, chosen, firstId, ids);
  // False for the unchanged mapping also stops MakeRackSelectorChoice from looking for a missing
  // bus return.
  if (map == nullptr || map == track.GetDeviceMap()) return false;
  AssignTrackDevice(token, track, map);
  return true;
}

void MakeRackSelectorChoice(const RackSelectorChoice& choice, const BusReturnQuestion& ask) {
  constexpr int kFirst = ObjectSelectorMenu::kRackFirstId;
  // Declared outside the locked block so that it outlives the guard.
  ObjectRef missingReturn;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    // The track may have gone while the popup was open.
    auto* track = static_cast<Track*>(choice.track.Get());
    if (track == nullptr) return;
    switch (choice.selector) {
      case RackSelector::Input: ApplyInputChoice(*track, choice.chosen, kFirst, choice.ids); break;
      case RackSelector::Device:
        if (ApplyDeviceChoice(*track, choice.chosen, kFirst, choice.ids))
          missingReturn.SetTarget(token, FindMissingBusReturn(*track));
        break;
      case RackSelector::Parameter: ApplyParameterChoice(*track, choice.chosen, choice.ids, choice.replace); break;
      case RackSelector::NewEffect:
        if (DatabaseObject* map = ChosenMap(*track, choice.chosen, kFirst, choice.ids))
          if (Track* made = InsertEffectTrack(token, map, *track, true))
            missingReturn.SetTarget(token, FindMissingBusReturn(*made));
        break;
    }
  }
  // The question comes after the guard's block has ended, so no dialog waits while the project is
  // locked.
  if (missingReturn.Get() != nullptr) OfferBusReturnTrack(missingReturn, ask);
}

std::function<void(const RackSelectorChoice&)> RackSelectorChoiceMaker(BusReturnQuestion ask) {
  return [ask = std::move(ask)](const RackSelectorChoice& choice) { MakeRackSelectorChoice(choice, ask); };
}
