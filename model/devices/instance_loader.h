#pragma once
// The seam through which the object model reaches the loader of hosted
// plug-in and ReWire instances: storing the running state of a track's
// instance before the track is copied. The device layer installs the
// process's loader; without one no instance runs, so there is nothing to
// store and the helpers below do nothing.
//
// The loader also owns the stored form of plug-in states: a track's own
// state travels in project files as the blob the loader serialises, and a
// blob read from a file becomes a state only through the loader's parser.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/project_lock.h"

class Arrangement;
class PluginState;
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

  // The blob of a state; empty for an empty state.
  virtual std::vector<std::uint8_t> SerializePluginState(const PluginState& state);
  // A state filled from a blob; none when the blob does not parse.
  virtual std::shared_ptr<PluginState> ParsePluginState(const std::uint8_t* data, std::size_t size);
};

// Through the installed loader; nothing when there is none.
void StoreInstanceState(LockToken& token, Track& track);
void StoreChangedStates(LockToken& token, Arrangement& arrangement);
// Through the installed loader; an empty blob and no state without one.
std::vector<std::uint8_t> SerializePluginState(const PluginState& state);
std::shared_ptr<PluginState> ParsePluginState(const std::uint8_t* data, std::size_t size);
