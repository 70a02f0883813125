#pragma once
// A caller's side of a read from or a write into a channel: `frames`
// samples of one format, consecutive samples `step` samples apart (1 for a
// planar run, the channel count for interleaved frames).

#include <cstdint>

struct SampleTransfer {
  std::int32_t frames = 0;
  void* data = nullptr;
  std::int32_t format = 0;
  std::int32_t step = 1;
};
