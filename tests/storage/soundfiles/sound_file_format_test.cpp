/*
 * Table-driven checks of how a signed bit count maps to whole bytes per sample, and of which pairs
 * of bit count and container size pass as a format.
 */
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
  // Bits round up to whole bytes and the sign does not matter: 12 gives 2, -32 gives 4.
  for (const auto& c : cases) EXPECT_EQ(FileBytesPerSample(c.bits), c.bytes) << c.bits;
}

TEST(SoundFileFormat, BitsAreCheckedAgainstTheContainer) {
  const struct {
    std::int32_t bits;
    std::int32_t bytesPerSample;
    FileStatus status;
  } cases[] = {{16, 2, kFileOk},         {24, 3, kFileOk},         {-32, 4, kFileOk},
               {-64, 8, kFileOk},        {-32, 8, kFileCorrupt},   {17, 2, kFileCorrupt},
               {0, 2, kFileCorrupt},     {64, 8, kFileUnsupported}, {INT_MIN, 4, kFileCorrupt}};  // no overflow
  // Channels and rate stay fixed, so the pair alone decides: 17 bits need 3 bytes and fail in 2.
  for (const auto& c : cases) {
    SoundFileFormat format;
    format.channels = 2;
    format.rate = 44100;
    format.bits = c.bits;
    format.bytesPerSample = c.bytesPerSample;
    EXPECT_EQ(CheckSoundFileFormat(format), c.status) << c.bits << " in " << c.bytesPerSample;
  }
}

}  // namespace
