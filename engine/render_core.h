#pragma once
// The part of the engine's render core that the object model reaches: the
// active event players.

#include <vector>

#include "core/project_lock.h"
#include "engine/event_player.h"

class RenderCore {
 public:
  // Re-plans the players of a Seq or Sound event whose length changed.
  void OnEventExtentChanged(LockToken& token, const Event* event);

  std::vector<EventPlayer*> activePlayers;
};
