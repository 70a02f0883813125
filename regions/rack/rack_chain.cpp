/*
 * Works out a track's place in its chain by following parent links upwards and first-child links
 * downwards; nothing is cached, so each answer reflects the tracks as they are at the call.
 */
#include "regions/rack/rack_chain.h"

#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"

bool IsTopLevel(const Track& track) noexcept {
  const Arrangement* arrangement = track.GetArrangement();
  const Track* host = track.GetChainHost();
  return host == nullptr || (arrangement != nullptr && host == &arrangement->MasterTrack());
}

namespace {

bool IsAncestorOrSelf(const Track* ancestor, const Track* track) noexcept {
  for (const Track* t = track; t != nullptr; t = t->GetParent())
    if (t == ancestor) return true;
  return false;
}

}  // namespace

InspectorChain ChooseInspectorChain(Track* focus, bool showMaster, Track* const* shownRows, int shownCount) noexcept {
  InspectorChain chain;
  if (focus == nullptr || focus->GetArrangement() == nullptr) return chain;
  Track* master = &focus->GetArrangement()->MasterTrack();
  if (showMaster || focus->IsAutomationLane()) {
    chain.stop = master;
  } else {
    // Without the master shown, the rows end below the nearest automation lane above the focus,
    // else below the master, else (null) they run to the root.
    Track* t = focus->GetParent();
    while (t != nullptr && t != master && !t->IsAutomationLane()) t = t->GetParent();
    chain.stop = t;
  }
  Track* last = focus;
  // The highest index holding the focus or a track below it wins, which keeps the branch on show;
  // without a match the descent starts at the focus.
  for (int i = shownCount - 1; i >= 0; --i)
    if (shownRows[i] != nullptr && IsAncestorOrSelf(focus, shownRows[i])) {
      last = shownRows[i];
      break;
    }
  while (last->FirstChild() != nullptr) last = last->FirstChild();
  chain.last = last;
  return chain;
}
