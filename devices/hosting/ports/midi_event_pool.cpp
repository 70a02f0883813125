#include "devices/hosting/ports/midi_event_pool.h"

namespace {

// Built at compile time, so the audio thread never runs its construction.
constinit MidiEventPool sharedPool;

}  // namespace

void MidiEventPool::BeginCycle(std::uint32_t cycle) noexcept {
  if (cycle == cycle_.load(std::memory_order_acquire)) return;
  used_.store(0, std::memory_order_relaxed);
  cycle_.store(cycle, std::memory_order_release);
}

VstMidiEvent* MidiEventPool::Take(std::int32_t deltaFrames, std::uint8_t status, std::uint8_t data1,
                                  std::uint8_t data2) noexcept {
  const std::int32_t index = used_.fetch_add(1, std::memory_order_relaxed);
  if (index >= kCapacity) return nullptr;
  VstMidiEvent& event = events_[std::size_t(index)];
  event.type = kVstMidiType;  // a plug-in may have written over it
  event.byteSize = 24;
  event.deltaFrames = deltaFrames;
  event.midiData[0] = static_cast<char>(status);
  event.midiData[1] = static_cast<char>(data1);
  event.midiData[2] = static_cast<char>(data2);
  return &event;
}

MidiEventPool& SharedMidiEventPool() noexcept { return sharedPool; }
