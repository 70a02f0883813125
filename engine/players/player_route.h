#pragma once
// What a player needs of its track's part of the audio graph: a sound
// player joins the route with its ring node while it plays and leaves it
// when it stops or is muted. The render core's track routes implement it.

#include "core/project_lock.h"
#include "core/refs/object_ref.h"

class EventPlayer;

class PlayerRoute : public RefTarget {
 public:
  ~PlayerRoute() override = default;
  // A sound player's ring node (never none here) joins or leaves the
  // route's mix.
  virtual void AttachPlayer(LockToken& token, EventPlayer& player) = 0;
  virtual void DetachPlayer(LockToken& token, EventPlayer& player) = 0;
  // True while the route mixes (or runs an active plug-in), so that timed
  // messages of a player that leaves it have to be withdrawn.
  virtual bool HasOutputs() const noexcept = 0;
};
