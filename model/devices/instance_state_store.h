#pragma once
// How the object model reaches the loader of hosted plug-in and ReWire
// instances: storing the running state of a track's instance before the
// track is copied, changes its device or preset, or is removed. The device
// layer's instance loader installs itself here; without one no instance
// runs, so there is nothing to store and the helpers below do nothing.

#include "core/project_lock.h"

class Arrangement;
class Track;

class InstanceStateStore {
 public:
  virtual ~InstanceStateStore() = default;

  // The store of the process, or null while none is installed.
  static InstanceStateStore* Instance() noexcept;
  static void SetInstance(InstanceStateStore* store) noexcept;

  // Captures the current program or bank state of the track's instance
  // into its preset or its own plug-in state; nothing without an instance.
  virtual void StoreTrackState(LockToken& token, Track& track) = 0;
  // StoreTrackState for every track of the arrangement.
  virtual void StoreChangedStates(LockToken& token, Arrangement& arrangement) = 0;
};

// Through the installed store; nothing when there is none.
void StoreInstanceState(LockToken& token, Track& track);
void StoreChangedStates(LockToken& token, Arrangement& arrangement);
