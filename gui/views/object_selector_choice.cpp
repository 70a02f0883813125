// The steps of the rack's popups around their menus, up to the choice they
// report.
#include "core/refs/object_ref.h"
#include "gui/views/object_selector_menu.h"
#include "model/tracks/track.h"

void ObjectSelectorMenu::AddRackDeviceItems(MenuBuilder& menu, int firstId, const LockToken& token, Track& track,
                                            std::vector<std::int32_t>& ids) {
  const Track* host = track.GetChainHost();
  // A track with no host, or whose host has no host itself, gets output maps; deeper tracks are
  // told apart by whether something follows them in the chain.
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
    // The raw track pointer is used only under this hold. The link carries the track past the
    // menu's run, during which it may be deleted.
    link.SetTarget(token, track);
    switch (selector) {
      case RackSelector::Input: AddInputItems(menu, kRackFirstId, token, *track, ids); break;
      case RackSelector::Device: AddRackDeviceItems(menu, kRackFirstId, token, *track, ids); break;
      case RackSelector::Parameter: AddParameterItems(menu, kRackFirstId, token, *track, ids); break;
      case RackSelector::NewEffect: AddEffectItems(menu, kRackFirstId, token, *track, ids, false); break;
    }
  }
  const int chosen = runMenu();
  // Zero or a negative result goes back unchanged, with no callback made.
  if (chosen <= 0) return chosen;
  if (chosen < kRackFirstId) {
    if (context.trackMenuCommand) context.trackMenuCommand(chosen);
    return chosen;
  }
  // An id of kRackFirstId + 2 means ids[2]. The choice refers to the local link and ids, so
  // makeChoice must not keep it after returning.
  if (context.makeChoice) context.makeChoice(RackSelectorChoice{selector, link, chosen, ids, replace});
  return chosen;
}
