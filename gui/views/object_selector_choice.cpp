// What a choice in an input or device popup does.
#include <memory>

#include "actions/tracks/track_assignment_actions.h"
#include "gui/views/object_selector_menu.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"

DatabaseObject* ObjectSelectorMenu::ChosenMap(Track& track, int chosen, int firstId,
                                              const std::vector<std::int32_t>& ids) {
  const long long index = static_cast<long long>(chosen) - firstId;
  Arrangement* arrangement = track.GetArrangement();
  if (index < 0 || index >= static_cast<long long>(ids.size()) || arrangement == nullptr) return nullptr;
  DatabaseObject* project = arrangement->GetProject();
  return project != nullptr ? project->FindDeviceMapById(ids[static_cast<std::size_t>(index)]) : nullptr;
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
