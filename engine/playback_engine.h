#pragma once
// The process-wide playback engine, as far as the object model reaches it:
// the object it plays, the content-changed flag, the command lock, the wake
// event and the render core with its players. With nothing playing there
// are no players and nothing to stop.

#include <atomic>
#include <cstdint>
#include <mutex>

#include "core/platform/waitable_event.h"
#include "engine/render_core.h"

class DatabaseObject;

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

  std::atomic<const DatabaseObject*> currentObject{nullptr};
  std::atomic<std::uint8_t> contentChanged{0};
  std::mutex commandLock;
  WaitableEvent wake{WaitableEvent::ResetMode::Auto};
  RenderCore renderCore;
  // Set by PostMixerUpdate under the command lock; the engine thread takes it.
  std::atomic<bool> mixerUpdatePending{false};
};
