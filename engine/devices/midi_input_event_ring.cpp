#include "engine/devices/midi_input_event_ring.h"

bool MidiInputEventRing::Publish() noexcept {
  const std::int32_t write = write_.load(std::memory_order_relaxed);
  const std::int32_t next = (write + 1) % kCapacity;
  if (next == read_.load(std::memory_order_acquire)) return false;
  write_.store(next, std::memory_order_release);
  return true;
}

MidiInputEvent* MidiInputEventRing::Peek() noexcept {
  const std::int32_t read = read_.load(std::memory_order_relaxed);
  if (read == write_.load(std::memory_order_acquire)) return nullptr;
  return &slots_[read];
}

void MidiInputEventRing::Pop() noexcept {
  const std::int32_t read = read_.load(std::memory_order_relaxed);
  if (read == write_.load(std::memory_order_acquire)) return;
  read_.store((read + 1) % kCapacity, std::memory_order_release);
}
