#pragma once
// Sample memory that is used again: a buffer given back is kept, up to a
// bound, for the next request of the same size, so that blocks loaded
// after others were dropped or spilled land in memory whose pages are
// already mapped instead of faulting in fresh ones. Buffers are 64-byte
// aligned; any thread may take and give (never the audio thread, which
// takes no sample memory).

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class SampleBufferPool {
 public:
  static constexpr std::size_t kAlignment = 64;
  // The buffer sizes kept at once; blocks come in few sizes.
  static constexpr std::size_t kMostSizes = 8;

  // Keeps at most keptBytesLimit bytes of given-back buffers.
  explicit SampleBufferPool(std::size_t keptBytesLimit);
  ~SampleBufferPool();
  SampleBufferPool(const SampleBufferPool&) = delete;
  SampleBufferPool& operator=(const SampleBufferPool&) = delete;

  // A kept buffer of exactly this size, else a new one.
  std::uint8_t* Take(std::size_t bytes);
  // Keeps the buffer when the bound allows, else frees it; null is ignored.
  void Give(std::uint8_t* buffer) noexcept;
  // The bytes kept for reuse.
  std::size_t KeptBytes() const;

 private:
  struct Shelf {
    std::size_t bytes;
    std::vector<std::uint8_t*> buffers;
  };

  mutable std::mutex mutex_;
  std::vector<Shelf> shelves_;
  std::size_t keptBytes_ = 0;
  std::size_t limit_;
};

// The pool of the sample-block cache: 64 MiB kept (none in sanitizer
// builds, whose checks must see every buffer freed).
SampleBufferPool& TheSampleBufferPool();
