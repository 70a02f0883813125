#pragma once
// What the routing build reads of the loader of hosted plug-in and ReWire
// instances: the running instance of a track's mapping, and every loaded
// instance (visited under the instance library's reader lock). The
// application installs the loader's implementation on the render core;
// without one no track has a device instance.

#include <functional>

#include "core/project_lock.h"

class HostedDevice;
class Track;

class RoutingInstances {
 public:
  virtual ~RoutingInstances() = default;

  // The instance of the track's plug-in or ReWire mapping, or null while it
  // is not loaded.
  virtual HostedDevice* FindInstance(LockToken& token, const Track& track) = 0;
  // Calls `visit` for every loaded instance under the reader lock.
  virtual void ForEachInstance(const std::function<void(HostedDevice&)>& visit) = 0;
  // A program or state was requested of an instance (under its instance
  // lock): the loader applies what is pending on its next pass.
  virtual void PostStateRequest() {}
};
