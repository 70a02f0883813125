// Channel structure: extending, splitting, inserting silence, copying and
// exchanging ranges. Moves and exchanges must relink the same block objects
// and leave the memory in use alone.

#include <numeric>

#include "tests/samples/sample_fixture.h"

namespace {

// Values run from -30000 to 29999 and then wrap: frame 10 gives -29930 and frame 8572 gives
// -29996. The repeat does not line up with blocks of 65536 frames, so a block put in the wrong
// place shows up in a comparison. Another factor gives another sequence.
std::vector<std::int16_t> Ramp(std::size_t count, int factor = 1) {
  std::vector<std::int16_t> v(count);
  for (std::size_t k = 0; k < count; ++k) v[k] = std::int16_t((k * 7 * factor) % 60000 - 30000);
  return v;
}

using SoundChannelTest = SampleTest;

// The result of ExtendTo tells whether the channel grew. 200000 frames make three full blocks and
// one of 200000 - 196608 = 3392, and empty blocks count nothing towards the memory in use.
TEST_F(SoundChannelTest, ExtendsWithEmptyBlocksAndNeverShortens) {
  SoundChannel& c = NewChannel(16);
  const std::uint32_t counter = c.ChangeCounter();
  EXPECT_TRUE(c.ExtendTo(token_, 200000));
  std::vector<std::int32_t> frames;
  for (const SampleBlock* b : BlocksOf(c)) {
    frames.push_back(b->Frames());
    EXPECT_EQ(b->Residence(), BlockResidence::Empty);
    EXPECT_NE(b->Stamp(), 0);
  }
  EXPECT_EQ(frames, (std::vector<std::int32_t>{65536, 65536, 65536, 3392}));
  EXPECT_NE(c.ChangeCounter(), counter);
  EXPECT_EQ(cache_.MemoryInUse(), 0u);
  EXPECT_FALSE(c.ExtendTo(token_, 100));
  EXPECT_EQ(c.Length(), 200000);
}

TEST_F(SoundChannelTest, SplitKeepsTheSamplesAndDoesNothingAtBoundaries) {
  SoundChannel& c = NewChannel(16);
  const std::vector<std::int16_t> data = Ramp(65536 + 500);
  Fill(c, data, kInt16);
  const auto before = BlocksOf(c);
  c.SplitAt(token_, 0);
  c.SplitAt(token_, 65536);
  c.SplitAt(token_, c.Length());
  // Compares pointers, so even replacing a block by an equal one would fail.
  EXPECT_EQ(BlocksOf(c), before);

  // Cuts the first block into 1000 and 64536 frames; the second block must remain the same object.
  c.SplitAt(token_, 1000);
  const auto after = BlocksOf(c);
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0]->Frames(), 1000);
  EXPECT_EQ(after[1]->Frames(), 64536);
  EXPECT_EQ(after[2], before[1]);
  for (const SampleBlock* b : after) EXPECT_EQ(b->Residence(), BlockResidence::Resident);
  ExpectContiguous(c);
  EXPECT_EQ(ReadAll<std::int16_t>(c, kInt16), data);
  // Two bytes a frame, 66036 frames: the block that was split must no longer be counted beside its
  // two parts.
  EXPECT_EQ(cache_.MemoryInUse(), data.size() * 2);
}

TEST_F(SoundChannelTest, InsertSilenceAddsEmptyBlocksAndMovesTheRest) {
  SoundChannel& c = NewChannel(16);
  std::vector<std::int16_t> data = Ramp(3000);
  Fill(c, data, kInt16);
  const SampleBlock* original = c.FirstBlock();
  const std::uint64_t memory = cache_.MemoryInUse();

  // The 70000 silent frames become blocks of 65536 and 4464 between the two parts of the old
  // block, whose last 1000 frames now start at 72000.
  c.InsertSilence(token_, 2000, 70000);
  const auto blocks = BlocksOf(c);
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_EQ(blocks[1]->Frames(), 65536);
  EXPECT_EQ(blocks[2]->Frames(), 4464);
  EXPECT_EQ(blocks[1]->Residence(), BlockResidence::Empty);
  EXPECT_EQ(blocks[2]->Residence(), BlockResidence::Empty);
  EXPECT_EQ(blocks[3]->Start(), 72000);
  EXPECT_NE(blocks[0], original);  // the split made two new blocks
  // The two parts together hold the same 3000 frames as before, and silence takes no memory.
  EXPECT_EQ(cache_.MemoryInUse(), memory);
  ExpectContiguous(c);

  data.insert(data.begin() + 2000, 70000, std::int16_t{0});
  EXPECT_EQ(ReadAll<std::int16_t>(c, kInt16), data);

  // Past the end: the channel is extended first.
  SoundChannel& d = NewChannel(16);
  // Frames 0 to 9 come from the extension and 10 to 14 from the insertion, 15 in all.
  d.InsertSilence(token_, 10, 5);
  EXPECT_EQ(d.Length(), 15);
  ExpectContiguous(d);
}

TEST_F(SoundChannelTest, CopyRangeConvertsThePiecesAndFillsSilenceBeyondTheSource) {
  SoundChannel& source = NewChannel(16);
  const std::vector<std::int16_t> data = Ramp(70000, 3);
  Fill(source, data, kInt16);
  source.SplitAt(token_, 1234);  // unequal block boundaries on both sides

  SoundChannel& target = NewChannel(-32);
  target.ExtendTo(token_, 100);
  // Target frame 50 takes source frame 1500, so the source boundary at 65536 falls on target frame
  // 64086, inside a target block. The target grows from 100 to 68050 frames.
  target.CopyRange(token_, 50, 68000, source, 1500, nullptr);
  const std::vector<float> got = ReadAll<float>(target, kFloat32);
  ASSERT_EQ(got.size(), 68050u);
  for (std::size_t k = 0; k < 50; ++k) ASSERT_EQ(got[k], 0.0f);
  // Exact comparison is right here: a 16-bit value fits a float, and dividing by a power of two
  // loses nothing. For instance, -16384 gives -0.5.
  for (std::size_t k = 0; k < 68000; ++k) ASSERT_EQ(got[50 + k], float(data[1500 + k]) / 32768.0f) << k;

  // The same format copies the values; past the source's end, zeros.
  SoundChannel& same = NewChannel(16);
  // The source has only 1000 frames from 69000 on, so the second half of the 2000 is silence.
  same.CopyRange(token_, 0, 2000, source, 69000, nullptr);
  const std::vector<std::int16_t> tail = ReadAll<std::int16_t>(same, kInt16);
  ASSERT_EQ(tail.size(), 2000u);
  for (std::size_t k = 0; k < 1000; ++k) ASSERT_EQ(tail[k], data[69000 + k]);
  for (std::size_t k = 1000; k < 2000; ++k) ASSERT_EQ(tail[k], 0);
}

// Frames 70000 to 149999 of one channel change places with frames 0 to 79999 of the other.
TEST_F(SoundChannelTest, ExchangeTwiceRestoresBothChannelsBlockForBlock) {
  SoundChannel& a = NewChannel(16);
  SoundChannel& b = NewChannel(16);
  const std::vector<std::int16_t> da = Ramp(200000), db = Ramp(90000, 5);
  Fill(a, da, kInt16);
  Fill(b, db, kInt16);
  // A first round trip makes the block boundaries of the range.
  a.ExchangeRange(token_, 70000, 80000, b);
  // Brings the samples back but leaves the cuts at the ends of the range. The blocks recorded next
  // can therefore move whole, and their pointers can be compared after another round trip; without
  // this the first exchange would replace the blocks it cuts.
  a.ExchangeRange(token_, 70000, 80000, b);
  const auto blocksA = BlocksOf(a), blocksB = BlocksOf(b);
  std::vector<std::int64_t> startsA;
  for (const SampleBlock* x : blocksA) startsA.push_back(x->Start());
  const std::uint64_t memory = cache_.MemoryInUse();

  a.ExchangeRange(token_, 70000, 80000, b);
  ExpectContiguous(a);
  ExpectContiguous(b);
  EXPECT_EQ(a.Length(), 200000);
  EXPECT_EQ(b.Length(), 90000);
  // Blocks only change owner, so the total stays the same even if each channel's count differs.
  EXPECT_EQ(blocksA.size() + blocksB.size(), BlocksOf(a).size() + BlocksOf(b).size());
  EXPECT_EQ(cache_.MemoryInUse(), memory);  // nothing copied
  std::vector<std::int16_t> wantA = da, wantB = db;
  std::swap_ranges(wantA.begin() + 70000, wantA.begin() + 150000, wantB.begin());
  EXPECT_EQ(ReadAll<std::int16_t>(a, kInt16), wantA);
  EXPECT_EQ(ReadAll<std::int16_t>(b, kInt16), wantB);

  a.ExchangeRange(token_, 70000, 80000, b);
  // The same objects in the same order, not just equal samples.
  EXPECT_EQ(BlocksOf(a), blocksA);
  EXPECT_EQ(BlocksOf(b), blocksB);
  std::vector<std::int64_t> startsAfter;
  for (const SampleBlock* x : BlocksOf(a)) startsAfter.push_back(x->Start());
  EXPECT_EQ(startsAfter, startsA);
  EXPECT_EQ(ReadAll<std::int16_t>(a, kInt16), da);
  EXPECT_EQ(ReadAll<std::int16_t>(b, kInt16), db);
}

// The range is exactly one block, so it moves without a split. The channel that gave it away keeps
// its length and gets empty blocks in exchange.
TEST_F(SoundChannelTest, ExchangeIntoAnEmptyChannelMovesTheBlocksOut) {
  SoundChannel& a = NewChannel(16);
  SoundChannel& b = NewChannel(16);
  Fill(a, Ramp(1000), kInt16);
  const SampleBlock* only = a.FirstBlock();
  a.ExchangeRange(token_, 0, 1000, b);
  EXPECT_EQ(b.FirstBlock(), only);
  EXPECT_EQ(a.Length(), 1000);
  EXPECT_EQ(a.FirstBlock()->Residence(), BlockResidence::Empty);
}

// The constructor takes a speaker bit, a position and the bits per sample. A speaker bit with a
// known name decides the name; with none, or an unknown one such as 0x40000, it is the position
// plus one, so position 4 gives 5. Negative bits mean floating point, and 24 bits are held as
// 32-bit integers.
TEST_F(SoundChannelTest, NamesComeFromTheSpeakerOrThePosition) {
  SoundChannel lfe(0x8, 0, 16);
  SoundChannel third(0, 2, 24);
  SoundChannel top(0x20000, 7, -64);
  SoundChannel unnamed(0x40000, 4, 8);
  EXPECT_EQ(lfe.Name(), L"LFE");
  EXPECT_EQ(third.Name(), L"3");
  EXPECT_EQ(top.Name(), L"Top BR");
  EXPECT_EQ(unnamed.Name(), L"5");
  EXPECT_EQ(third.Format(), kInt32);
  EXPECT_EQ(top.Format(), kFloat64);
  EXPECT_EQ(unnamed.Format(), kInt8);
  EXPECT_TRUE(third.IsSelected());
}

}  // namespace
