#include "core/compression/zlib_compressor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<std::uint8_t> SampleData(std::size_t size) {
  std::vector<std::uint8_t> data(size);
  std::uint32_t noise = 12345;
  for (std::size_t i = 0; i < size; ++i) {
    noise = noise * 1664525u + 1013904223u;
    // Half repetitive, half noise: compressible but not trivially.
    data[i] = (i / 256) % 2 == 0 ? static_cast<std::uint8_t>(i & 0x0F) : static_cast<std::uint8_t>(noise >> 24);
  }
  return data;
}

TEST(Zlib, RoundTripsAndMakesAPlainZlibStream) {
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{100000}}) {
    const std::vector<std::uint8_t> data = SampleData(size);
    ZlibCompressor compressor;
    ASSERT_TRUE(compressor.Compress(data.data(), data.size()));
    ASSERT_GE(compressor.CompressedSize(), 2u);
    EXPECT_EQ(compressor.Output()[0], 0x78);  // deflate, 32 KiB window
    EXPECT_EQ(compressor.Output()[1], 0x9C);  // the default level

    std::vector<std::uint8_t> back(size + 1, 0xEE);
    std::uint32_t produced = static_cast<std::uint32_t>(size);
    ASSERT_TRUE(ZlibDecompress(compressor.Output(), static_cast<std::uint32_t>(compressor.CompressedSize()),
                               back.data(), &produced));
    EXPECT_EQ(produced, size);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), back.begin()));
    EXPECT_EQ(back[size], 0xEE);  // nothing written past the capacity
  }
}

TEST(Zlib, IncompressibleDataFitsTheOutputBuffer) {
  std::vector<std::uint8_t> noise(65536);
  std::uint32_t state = 99;
  for (auto& byte : noise) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    byte = static_cast<std::uint8_t>(state);
  }
  ZlibCompressor compressor;
  ASSERT_TRUE(compressor.Compress(noise.data(), noise.size()));
  EXPECT_LE(compressor.CompressedSize(), noise.size() + noise.size() / 1000 + 13);
}

class ZlibFailures : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(compressor.Compress(data.data(), data.size())); }
  std::uint32_t CompressedSize() const { return static_cast<std::uint32_t>(compressor.CompressedSize()); }

  std::vector<std::uint8_t> data = SampleData(5000);
  ZlibCompressor compressor;
  std::vector<std::uint8_t> destination = std::vector<std::uint8_t>(5000);
};

TEST_F(ZlibFailures, CapacityOneByteShortFails) {
  std::uint32_t size = 4999;
  EXPECT_FALSE(ZlibDecompress(compressor.Output(), CompressedSize(), destination.data(), &size));
  EXPECT_EQ(size, 4999u);
}

TEST_F(ZlibFailures, DamagedOrTruncatedStreamsFail) {
  std::vector<std::uint8_t> stream(compressor.Output(), compressor.Output() + CompressedSize());
  std::uint32_t size = 5000;
  EXPECT_FALSE(ZlibDecompress(stream.data(), CompressedSize() - 1, destination.data(), &size));  // cut short

  stream.back() ^= 0x01;  // wrong checksum
  size = 5000;
  EXPECT_FALSE(ZlibDecompress(stream.data(), CompressedSize(), destination.data(), &size));

  const std::uint8_t garbage[] = {0x12, 0x34, 0x56, 0x78};
  size = 5000;
  EXPECT_FALSE(ZlibDecompress(garbage, sizeof garbage, destination.data(), &size));
  EXPECT_FALSE(ZlibDecompress(garbage, 0, destination.data(), &size));
}

TEST_F(ZlibFailures, BadLevelFails) {
  ZlibCompressor badLevel(42);
  EXPECT_FALSE(badLevel.Compress(data.data(), data.size()));
  EXPECT_EQ(badLevel.CompressedSize(), 0u);
  EXPECT_EQ(badLevel.Output(), nullptr);
}

}  // namespace
