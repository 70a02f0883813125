#pragma once
// The process-wide playback engine, as far as the object model reaches it:
// the object it plays, the content-changed flag, the command lock, the wake
// event and the render core with its players. With nothing playing there
// are no players and nothing to stop.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "core/platform/waitable_event.h"
#include "engine/render_core.h"

class DatabaseObject;
class Track;

// A parameter value for the device a track plays through, queued for the
// engine thread. The value is a fraction of 2^31 of the parameter's range.
struct ParameterCommand {
  const Track* device;  // the serving track: the first up the chain with a device mapping, or none
  const DatabaseObject* parameter;
  std::uint32_t value;
};

class PlaybackEngine {
 public:
  PlaybackEngine() = default;
  PlaybackEngine(const PlaybackEngine&) = delete;
  PlaybackEngine& operator=(const PlaybackEngine&) = delete;

  // The engine of the process, or null before start-up and after exit.
  static PlaybackEngine* Instance() noexcept;
  static void SetInstance(PlaybackEngine* engine) noexcept;

  // Queues the mixer update command (kind 14), replacing one already
  // queued, and wakes the engine thread.
  void PostMixerUpdate();
  // Queues a parameter value for the device that `device` (the serving
  // track) plays through and wakes the engine thread.
  void PostParameterValue(const Track* device, const DatabaseObject* parameter, std::uint32_t value);
  // Hands the queued parameter commands, oldest first, to the engine thread.
  std::vector<ParameterCommand> TakeParameterCommands();

  std::atomic<const DatabaseObject*> currentObject{nullptr};
  std::atomic<std::uint8_t> contentChanged{0};
  std::mutex commandLock;
  WaitableEvent wake{WaitableEvent::ResetMode::Auto};
  RenderCore renderCore;
  // Set by PostMixerUpdate under the command lock; the engine thread takes it.
  std::atomic<bool> mixerUpdatePending{false};

 private:
  std::vector<ParameterCommand> parameterCommands_;  // guarded by commandLock
};
