#include "devices/surfaces/surface_input_ring.h"

std::uint32_t SurfaceInputRing::Write(const std::uint8_t* data, std::uint32_t length) noexcept {
  std::uint32_t w = write_.load(std::memory_order_relaxed);
  const std::uint32_t r = read_.load(std::memory_order_acquire);
  const std::uint32_t free = (r + kSize - w - 1) % kSize;
  const std::uint32_t n = length < free ? length : free;
  for (std::uint32_t i = 0; i < n; ++i) {
    bytes_[w] = data[i];
    w = (w + 1) % kSize;
  }
  write_.store(w, std::memory_order_release);
  return n;
}

bool SurfaceInputRing::Read(std::uint8_t& byte) noexcept {
  const std::uint32_t r = read_.load(std::memory_order_relaxed);
  if (r == write_.load(std::memory_order_acquire)) return false;
  byte = bytes_[r];
  read_.store((r + 1) % kSize, std::memory_order_release);
  return true;
}

void SurfaceInputRing::Clear() noexcept { read_.store(write_.load(std::memory_order_acquire), std::memory_order_release); }
