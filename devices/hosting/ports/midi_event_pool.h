#pragma once
// The MIDI event records the ports of VST plug-ins hand to their devices in
// one audio cycle: 2048 records laid out as VST 2 MIDI events, handed out in
// order and all free again when the next cycle begins. What does not fit is
// dropped.
//
// Audio threads: the first port that prepares a new cycle empties the pool
// (each cycle has a number of its own). Records are handed out with one
// atomic count, so ports whose cycles begin on several workers at once
// draw from it side by side, once the cycle thread has begun the pool's
// cycle before it hands them out.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>

#include "plugins/vst2/vst2.h"

class MidiEventPool {
 public:
  static constexpr std::int32_t kCapacity = 2048;

  constexpr MidiEventPool() noexcept {
    for (VstMidiEvent& event : events_) {
      event.type = kVstMidiType;
      event.byteSize = 24;
    }
  }
  MidiEventPool(const MidiEventPool&) = delete;
  MidiEventPool& operator=(const MidiEventPool&) = delete;

  // Empties the pool when `cycle` differs from the cycle it last served.
  void BeginCycle(std::uint32_t cycle) noexcept;
  // The next record with its delta frames and three MIDI bytes, or null
  // when the pool is used up.
  VstMidiEvent* Take(std::int32_t deltaFrames, std::uint8_t status, std::uint8_t data1, std::uint8_t data2) noexcept;
  // Records handed out in this cycle.
  std::int32_t Used() const noexcept { return std::min(used_.load(std::memory_order_relaxed), kCapacity); }

 private:
  std::array<VstMidiEvent, kCapacity> events_{};
  std::atomic<std::int32_t> used_{0};
  std::atomic<std::uint32_t> cycle_{0};
};

// The pool every VST port of the process draws from.
MidiEventPool& SharedMidiEventPool() noexcept;
