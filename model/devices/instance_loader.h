#pragma once
// The seam through which the object model reaches the loader of hosted
// plug-in and ReWire instances: storing the running state of a track's
// instance before the track is copied. The device layer installs the
// process's loader; without one no instance runs, so there is nothing to
// store and the helpers below do nothing.

#include "core/project_lock.h"

class Arrangement;
class Track;

class InstanceLoader {
 public:
  virtual ~InstanceLoader() = default;

  // The loader of the process, or null while none is installed.
  static InstanceLoader* Instance() noexcept;
  static void SetInstance(InstanceLoader* loader) noexcept;

  // Captures the current program or bank state of the track's instance
  // into its preset or its own plug-in state; nothing without an instance.
  virtual void StoreInstanceState(LockToken& token, Track& track) = 0;
  // StoreInstanceState for every track of the arrangement whose state is
  // marked changed.
  virtual void StoreChangedStates(LockToken& token, Arrangement& arrangement) = 0;
};

// Through the installed loader; nothing when there is none.
void StoreInstanceState(LockToken& token, Track& track);
void StoreChangedStates(LockToken& token, Arrangement& arrangement);
