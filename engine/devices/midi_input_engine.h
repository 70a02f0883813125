#pragma once
// What the MIDI input thread uses of the playback engine: its clock, the
// transport commands remote input may post, and the wake-up when the
// rendered material runs short. The playback engine gives the real one;
// tests give their own.

#include <cstdint>

#include "engine/clock/engine_clock.h"

class MidiInputEngine {
 public:
  virtual ~MidiInputEngine() = default;

  virtual EngineClock::TimeAndFrames NowAndFrames() const noexcept = 0;
  // A MIDI driver stamp (microseconds of the millisecond system clock) as
  // engine time.
  virtual std::int64_t InputStampToEngineTime(std::int64_t stamp) const noexcept = 0;
  // What is added to an engine time to get the MIDI ports' clock.
  virtual std::int64_t EngineToPortClock() const noexcept = 0;
  // Whether now + the render core's lead + 600 ms reaches the end of what
  // the engine rendered.
  virtual bool RenderedHorizonShort(std::int64_t now) const noexcept = 0;

  virtual void PostPlayCurrent() = 0;
  virtual void PostStop() = 0;
  virtual void WakeEngine() = 0;
};
