#pragma once
// How a waveform's frames map to pixel columns when an editor decides it
// (its time axis, through the drawn sound event when there is one). The
// painter keeps its columns while the key stays the same and computes them
// again when it changes. GUI thread, under the shared project lock.

#include <cstdint>

#include "core/project_lock.h"

struct SoundEvent;

class WaveformMapping {
 public:
  // What the columns depend on besides the sound: the visible range.
  struct Key {
    std::int64_t start = 0, length = 0, objectStart = 0, objectLength = 0;
    friend bool operator==(const Key&, const Key&) = default;
  };

  virtual ~WaveformMapping() = default;
  virtual Key CurrentKey() const = 0;
  // The column of a frame of the sound; with an event, the event places
  // the sound in the edited object.
  virtual int ColumnOfFrame(LockToken& token, std::int64_t frame, const SoundEvent* event) const = 0;
  // The first frame a column shows, within the event's part of the sound.
  virtual std::int64_t FrameOfColumn(LockToken& token, int x, const SoundEvent* event) const = 0;
};
