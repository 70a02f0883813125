#pragma once
// Samples made run by run for a writer, in place of a sound's blocks: what
// a converter makes goes to its file as it comes, and no sound holds it.

#include <cstddef>
#include <cstdint>

#include "core/project_lock.h"

class PlanarSampleSource {
 public:
  virtual ~PlanarSampleSource() = default;
  // The next `frames` frames of every channel, planar in the written
  // sound's sample format: channel c's first sample Stride() × c bytes
  // after the result, valid until the next call. Null when they cannot be
  // made. The source takes the cache lock where it needs it.
  virtual const std::uint8_t* Next(const LockToken& token, std::int32_t frames) = 0;
  virtual std::size_t Stride() const noexcept = 0;
};
