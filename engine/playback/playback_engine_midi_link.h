#pragma once
// The playback engine as the MIDI input thread sees it: its clock, the
// transport commands remote input posts, and its wake-up.

#include "engine/devices/midi_input_engine.h"

class PlaybackEngine;

class PlaybackEngineMidiLink final : public MidiInputEngine {
 public:
  explicit PlaybackEngineMidiLink(PlaybackEngine& engine) noexcept : engine_(engine) {}

  EngineClock::TimeAndFrames NowAndFrames() const noexcept override;
  std::int64_t InputStampToEngineTime(std::int64_t stamp) const noexcept override;
  std::int64_t EngineToPortClock() const noexcept override;
  bool RenderedHorizonShort(std::int64_t now) const noexcept override;
  void PostPlayCurrent() override;
  void PostStop() override;
  void WakeEngine() override;

 private:
  PlaybackEngine& engine_;
};
