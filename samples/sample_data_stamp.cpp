#include "samples/sample_data_stamp.h"

std::atomic<std::int32_t> SampleDataStamp{0};

std::int32_t NextSampleDataStamp() noexcept {
  const auto previous = static_cast<std::uint32_t>(SampleDataStamp.fetch_add(1, std::memory_order_relaxed));
  return static_cast<std::int32_t>(previous + 1u);
}
