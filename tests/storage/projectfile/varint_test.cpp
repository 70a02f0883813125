// The two integer codings of project chunks against their worked bytes, and
// the bounds of the chunk reader.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "storage/projectfile/chunk_reader.h"
#include "storage/projectfile/varint.h"

namespace {

std::vector<std::uint8_t> Unsigned(std::uint64_t value) {
  std::uint8_t out[kMaxVarintBytes];
  return {out, out + EncodeVarint(value, out)};
}
std::vector<std::uint8_t> Signed(std::int64_t value) {
  std::uint8_t out[kMaxVarintBytes];
  return {out, out + EncodeSignedVarint(value, out)};
}

struct Worked {
  std::int64_t value;
  std::vector<std::uint8_t> unsignedBytes;  // empty: negative, no unsigned form
  std::vector<std::uint8_t> signedBytes;
};

const Worked kWorked[] = {
    {0, {0x00}, {0x00}},
    {5, {0x05}, {0x05}},
    {-5, {}, {0x45}},
    {63, {0x3F}, {0x3F}},
    {64, {0x40}, {0x80, 0x40}},
    {-64, {}, {0xC0, 0x40}},
    {127, {0x7F}, {0x80, 0x7F}},
    {128, {0x81, 0x00}, {0x81, 0x00}},
    {-128, {}, {0xC1, 0x00}},
    {300, {0x82, 0x2C}, {0x82, 0x2C}},
    {8191, {0xBF, 0x7F}, {0xBF, 0x7F}},
    {8192, {0xC0, 0x00}, {0x80, 0xC0, 0x00}},
    {-8192, {}, {0xC0, 0xC0, 0x00}},
    {16383, {0xFF, 0x7F}, {0x80, 0xFF, 0x7F}},
    {16384, {0x81, 0x80, 0x00}, {0x81, 0x80, 0x00}},
};

TEST(VarintTest, WorkedBytesBothWays) {
  for (const Worked& w : kWorked) {
    SCOPED_TRACE(w.value);
    EXPECT_EQ(Signed(w.value), w.signedBytes);
    ChunkReader s(w.signedBytes.data(), w.signedBytes.size());
    EXPECT_EQ(s.SignedVarint(), w.value);
    EXPECT_TRUE(s.AtEnd());
    EXPECT_FALSE(s.Failed());
    if (w.unsignedBytes.empty()) continue;
    EXPECT_EQ(Unsigned(std::uint64_t(w.value)), w.unsignedBytes);
    ChunkReader u(w.unsignedBytes.data(), w.unsignedBytes.size());
    EXPECT_EQ(u.Varint(), std::uint32_t(w.value));
    EXPECT_TRUE(u.AtEnd());
  }
}

TEST(VarintTest, ExtremesRoundTrip) {
  const std::int64_t values[] = {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                                 std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                                 -1, (std::int64_t{1} << 56) - 1};
  for (std::int64_t v : values) {
    SCOPED_TRACE(v);
    const auto s = Signed(v);
    ChunkReader rs(s.data(), s.size());
    EXPECT_EQ(rs.SignedVarint64(), v);
    const auto u = Unsigned(std::uint64_t(v));
    ChunkReader ru(u.data(), u.size());
    EXPECT_EQ(ru.Varint64(), std::uint64_t(v));
  }
  // 32-bit readers keep the low 32 bits; 2^56 - 1 takes 8 groups.
  const auto big = Unsigned((std::uint64_t{1} << 56) - 1);
  EXPECT_EQ(big.size(), 8u);
  ChunkReader r(big.data(), big.size());
  EXPECT_EQ(r.Varint(), 0xFFFFFFFFu);
}

// Every field that would run past the end fails the reader, which then
// reads zeros and reports -988.
TEST(ChunkReaderTest, FieldsPastTheEndFail) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::function<void(ChunkReader&)> read;
  };
  const Case cases[] = {
      {"empty varint", {}, [](ChunkReader& r) { r.Varint(); }},
      {"cut varint", {0x81, 0x80}, [](ChunkReader& r) { r.Varint64(); }},
      {"cut signed varint", {0xC1}, [](ChunkReader& r) { r.SignedVarint(); }},
      {"text without zero", {'a', 'b'}, [](ChunkReader& r) { r.Text(); }},
      {"skipped text without zero", {'a'}, [](ChunkReader& r) { r.SkipText(); }},
      {"short u16", {0x01}, [](ChunkReader& r) { r.U16BigEndian(); }},
      {"short u32", {1, 2, 3}, [](ChunkReader& r) { r.U32BigEndian(); }},
      {"short u24", {1, 2}, [](ChunkReader& r) { r.U24LittleEndian(); }},
      {"short float", {1, 2, 3}, [](ChunkReader& r) { r.FloatLittleEndian(); }},
      {"short double", {1, 2, 3, 4, 5, 6, 7}, [](ChunkReader& r) { r.DoubleLittleEndian(); }},
      {"block longer than the rest", {1, 2, 3, 4}, [](ChunkReader& r) { r.Bytes(5); }},
      {"huge block", {1}, [](ChunkReader& r) { r.Bytes(~std::uint64_t{0}); }},
      {"second field", {0x05}, [](ChunkReader& r) { r.Varint(); r.Byte(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChunkReader r(c.bytes.data(), c.bytes.size());
    c.read(r);
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(r.Status(), kFileCorrupt);
    EXPECT_FALSE(r.HasMore());
    EXPECT_EQ(r.Byte(), 0);
    EXPECT_EQ(r.Text(), L"");
  }
}

TEST(ChunkReaderTest, TextsAndCountCaps) {
  const std::vector<std::uint8_t> bytes = {0xC3, 0xA9, 'x', 0, 0, 'y', 0};
  ChunkReader r(bytes.data(), bytes.size());
  EXPECT_EQ(r.Text(), L"\u00E9x");
  EXPECT_EQ(r.Text(), L"");
  EXPECT_EQ(r.Remaining(), 2u);
  EXPECT_EQ(r.CappedCount(1000000, 1), 2u);
  EXPECT_EQ(r.CappedCount(1, 1), 1u);
  EXPECT_EQ(r.CappedCount(~std::uint64_t{0}, 3), 0u);
  EXPECT_EQ(r.Text(), L"y");
  EXPECT_TRUE(r.AtEnd());
  EXPECT_FALSE(r.Failed());
}

}  // namespace
