#pragma once
// One cable of the loopback MIDI driver: a ring of the byte runs sent on it
// (a short message, or a long message's bytes), in named shared memory, so
// that what any process of the Wine prefix sends on the cable reaches
// every process listening on it. Writers append under a named mutex; each
// reader keeps its own position and skips what it missed when it fell a
// whole ring behind.

#include <windows.h>

#include <cstdint>
#include <vector>

class LoopbackCable {
 public:
  static constexpr int kCount = 2;
  static constexpr std::uint32_t kRingBytes = 1u << 16;

  // The cable (0 .. kCount - 1) of this process, opened at first use; null
  // when the shared memory cannot be had.
  static LoopbackCable* At(int index);

  // Appends one run of bytes; false when it is larger than a quarter ring.
  bool Write(const std::uint8_t* data, std::uint32_t length);
  // The position after the last message written: where a new reader starts.
  std::int64_t End() const;
  // The bytes written after `position`, which moves past them.
  std::vector<std::uint8_t> ReadFrom(std::int64_t& position);

 private:
  struct Shared {
    std::int64_t written;  // bytes ever written: each run after its length, padded to 4
    std::uint8_t ring[kRingBytes];
  };

  LoopbackCable(HANDLE mapping, HANDLE lock, Shared* shared) : mapping_(mapping), lock_(lock), shared_(shared) {}
  void CopyIn(std::int64_t at, const void* data, std::uint32_t length);
  void CopyOut(std::int64_t at, void* data, std::uint32_t length) const;

  HANDLE mapping_;
  HANDLE lock_;
  Shared* shared_;
};
