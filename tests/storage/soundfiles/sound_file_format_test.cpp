#include <gtest/gtest.h>

#include <climits>

#include "storage/soundfiles/sound_file_format.h"

namespace {

TEST(SoundFileFormat, BytesPerSampleForEveryKindOfBits) {
  const struct {
    std::int32_t bits;
    std::int32_t bytes;
  } cases[] = {{8, 1}, {12, 2}, {16, 2}, {20, 3}, {24, 3}, {32, 4}, {-32, 4}, {-64, 8},
               {1, 1}, {INT_MAX, INT_MAX / 8 + 1}};  // no overflow near the limit
  for (const auto& c : cases) EXPECT_EQ(FileBytesPerSample(c.bits), c.bytes) << c.bits;
}

}  // namespace
