/*
 * Counts in unsigned arithmetic, so 2147483647 is followed by -2147483648 without signed overflow.
 */
#include "storage/samples/sample_data_stamp.h"

std::int32_t SampleDataStamp = 0;

std::int32_t NextSampleDataStamp() noexcept {
  SampleDataStamp = static_cast<std::int32_t>(static_cast<std::uint32_t>(SampleDataStamp) + 1u);
  return SampleDataStamp;
}
