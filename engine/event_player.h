#pragma once
// A pooled player of the render core that plays one event. The engine
// derives the note, sequence and sound players from it.

#include <atomic>
#include <cstdint>

#include "core/project_lock.h"

struct Event;

class EventPlayer {
 public:
  static constexpr int kSoundPlayer = 3;

  virtual ~EventPlayer() = default;

  // Stops the player at an engine time (microseconds) and returns it to
  // its pool.
  virtual void StopAt(LockToken& token, std::int64_t time, bool flush) = 0;
  virtual void Release(LockToken& token) = 0;
  // Re-reads the event's placement after a change.
  virtual void Resync(LockToken& token) = 0;
  // Sound players: re-derives the fade envelopes from the Sound event.
  virtual void SetupFades(std::int64_t position) {}
  // The engine time the player has reached.
  virtual std::int64_t CurrentTime() const noexcept = 0;

  const Event* event = nullptr;
  int kind = 0;
  int state = 0;
  // Sound players: the sample node's gain and pan, read by the audio thread.
  std::atomic<float> gain{1.0f};
  std::atomic<float> pan{0.5f};
};
