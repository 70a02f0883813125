/*
 * Checks that a reader over a range of MIDI bytes takes single bytes, blocks and variable-length
 * numbers without passing the end, and that a refused read leaves the position where it was.
 */
#include "storage/midifiles/midi_chunk_reader.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(MidiChunkReader, VariableLengthQuantitiesStayInsideTheChunk) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool ok;
    std::uint32_t value;
    std::size_t left;  // bytes left afterwards
  };
  // Each byte gives seven bits, and its high bit says that more follow: 81 00 is 1 << 7 = 0x80,
  // and four bytes reach 28 bits.
  const Case cases[] = {
      {"one byte", {0x40, 0x11}, true, 0x40, 1},
      {"two bytes", {0x81, 0x00}, true, 0x80, 0},
      {"four bytes, the largest", {0xFF, 0xFF, 0xFF, 0x7F}, true, 0x0FFFFFFF, 0},
      {"a fifth byte is refused", {0x80, 0x80, 0x80, 0x80, 0x00}, false, 0, 5},
      {"cut off by the chunk end", {0x81, 0x82}, false, 0, 2},
      {"empty", {}, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MidiChunkReader reader(c.bytes.data(), c.bytes.size());
    std::uint32_t value = 0;
    EXPECT_EQ(reader.ReadNumber(value), c.ok);
    if (c.ok) {
      EXPECT_EQ(value, c.value);
    }
    EXPECT_EQ(reader.Remaining(), c.left);
  }
}

TEST(MidiChunkReader, BlocksLongerThanWhatRemainsAreRefused) {
  const std::uint8_t bytes[] = {1, 2, 3};
  MidiChunkReader reader(bytes, sizeof bytes);
  const std::uint8_t* block = nullptr;
  std::uint8_t byte = 0;
  ASSERT_TRUE(reader.ReadByte(byte));
  EXPECT_FALSE(reader.ReadBlock(3, block));
  EXPECT_EQ(reader.Remaining(), 2u);
  ASSERT_TRUE(reader.ReadBlock(2, block));
  // The block points into the reader's input, not at a copy, and starts at index 1 because the
  // refused read consumed nothing.
  EXPECT_EQ(block, bytes + 1);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_FALSE(reader.ReadByte(byte));
  EXPECT_FALSE(reader.PeekByte(byte));
}

}  // namespace
