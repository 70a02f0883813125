#pragma once
// The raw bytes a surface has received and not yet parsed: one producer
// (the engine's MIDI input thread), one consumer (the GUI thread's update),
// no locks. One byte is kept free, so at most 8191 bytes wait; bytes that
// do not fit are dropped.

#include <array>
#include <atomic>
#include <cstdint>

class SurfaceInputRing {
 public:
  static constexpr std::uint32_t kSize = 8192;

  // Producer: the bytes that fit; the answer is how many were taken.
  std::uint32_t Write(const std::uint8_t* data, std::uint32_t length) noexcept;
  // Consumer: false when nothing waits.
  bool Read(std::uint8_t& byte) noexcept;
  void Clear() noexcept;

 private:
  std::array<std::uint8_t, kSize> bytes_{};
  std::atomic<std::uint32_t> write_{0};
  std::atomic<std::uint32_t> read_{0};
};
