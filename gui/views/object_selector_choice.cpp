// What a choice in an object selector popup does, and the steps of the
// rack's popups around their menus.
#include <memory>

#include "actions/tracks/track_assignment_actions.h"
#include "core/refs/object_ref.h"
#include "editor/tracks/bus_return_tracks.h"
#include "editor/tracks/parameter_tracks.h"
#include "gui/views/object_selector_menu.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"

DatabaseObject* ObjectSelectorMenu::ChosenObject(Track& track, int chosen, int firstId,
                                                 const std::vector<std::int32_t>& ids, ObjectType type) {
  const long long index = static_cast<long long>(chosen) - firstId;
  Arrangement* arrangement = track.GetArrangement();
  if (index < 0 || index >= static_cast<long long>(ids.size()) || arrangement == nullptr) return nullptr;
  DatabaseObject* project = arrangement->GetProject();
  return project != nullptr ? project->FindById(ids[static_cast<std::size_t>(index)], type) : nullptr;
}

DatabaseObject* ObjectSelectorMenu::ChosenMap(Track& track, int chosen, int firstId,
                                              const std::vector<std::int32_t>& ids) {
  return ChosenObject(track, chosen, firstId, ids, ObjectType::DeviceMap);
}

bool ObjectSelectorMenu::ApplyInputChoice(Track& track, int chosen, int firstId, const std::vector<std::int32_t>& ids) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  DatabaseObject* map = ChosenMap(track, chosen, firstId, ids);
  if (map == nullptr || map == track.GetInputMap()) return false;
  return track.GetArrangement()->PerformAction(token, std::make_unique<AssignInputMapAction>(token, &track, map, true));
}

bool ObjectSelectorMenu::ApplyDeviceChoice(Track& track, int chosen, int firstId, const std::vector<std::int32_t>& ids) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  DatabaseObject* map = ChosenMap(track, chosen, firstId, ids);
  if (map == nullptr || map == track.GetDeviceMap()) return false;
  return track.GetArrangement()->PerformAction(token, std::make_unique<AssignDeviceMapAction>(&track, map));
}

void ObjectSelectorMenu::ApplyParameterChoice(Track& track, int chosen, const std::vector<std::int32_t>& ids,
                                              bool replace) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  DatabaseObject* parameter = ChosenObject(track, chosen, kRackFirstId, ids, ObjectType::Parameter);
  if (parameter == nullptr) return;
  if (!track.IsParameterTrack() || (!replace && track.GetParameter() != nullptr)) {
    bool created = false;
    Track* made = NewParameterTrack(token, track, parameter, &created);
    if (created) made->GetArrangement()->SetFocusTrack(token, made);
  } else {
    AssignTrackParameter(token, track, parameter);
  }
}

void ObjectSelectorMenu::AddRackDeviceItems(MenuBuilder& menu, int firstId, const LockToken& token, Track& track,
                                            std::vector<std::int32_t>& ids) {
  const Track* host = track.GetChainHost();
  if (host == nullptr || host->GetChainHost() == nullptr) AddOutputItems(menu, firstId, token, track, ids);
  else if (track.GetChainChild() == nullptr) AddDeviceItems(menu, firstId, token, track, ids);
  else AddEffectItems(menu, firstId, token, track, ids, true);
}

int ObjectSelectorMenu::RunRackSelector(RackSelector selector, MenuBuilder& menu, const RackSelectorContext& context,
                                        bool replace, const std::function<int()>& runMenu) {
  std::vector<std::int32_t> ids;
  ObjectRef link;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    Track* track = context.track;
    if (track == nullptr) return 0;
    link.SetTarget(token, track);
    switch (selector) {
      case RackSelector::Input: AddInputItems(menu, kRackFirstId, token, *track, ids); break;
      case RackSelector::Device: AddRackDeviceItems(menu, kRackFirstId, token, *track, ids); break;
      case RackSelector::Parameter: AddParameterItems(menu, kRackFirstId, token, *track, ids); break;
    }
  }
  const int chosen = runMenu();
  if (chosen <= 0) return chosen;
  if (chosen < kRackFirstId) {
    if (context.trackMenuCommand) context.trackMenuCommand(chosen);
    return chosen;
  }
  ObjectRef missingReturn;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* track = static_cast<Track*>(link.Get());
    if (track == nullptr) return chosen;
    switch (selector) {
      case RackSelector::Input: ApplyInputChoice(*track, chosen, kRackFirstId, ids); break;
      case RackSelector::Device:
        if (ApplyDeviceChoice(*track, chosen, kRackFirstId, ids))
          missingReturn.SetTarget(token, FindMissingBusReturn(*track));
        break;
      case RackSelector::Parameter: ApplyParameterChoice(*track, chosen, ids, replace); break;
    }
  }
  if (missingReturn.Get() != nullptr) OfferBusReturnTrack(missingReturn, context.askBusReturn);
  return chosen;
}
