// Sample blocks: the read/write protocol, overviews per format against a
// plain reference, the release of all-zero blocks and format changes.

#include <atomic>
#include <random>
#include <thread>

#include "tests/samples/sample_fixture.h"

namespace {

using SampleBlockTest = SampleTest;

// The overview value of one sample, written out plainly.
std::int32_t PlainOverview(std::int32_t format, const std::uint8_t* p) {
  switch (format) {
    case kFloat32: {
      float f;
      std::memcpy(&f, p, 4);
      if (std::isnan(f)) return 0;
      return std::int32_t(std::trunc(std::fmin(1.0, std::fmax(-1.0, double(f))) * 32767.0));
    }
    case kFloat64: {
      double d;
      std::memcpy(&d, p, 8);
      if (std::isnan(d)) return 0;
      return std::int32_t(std::trunc(std::fmin(1.0, std::fmax(-1.0, d)) * 32767.0));
    }
    case kInt8: return std::int8_t(p[0]) * 256;
    case kInt16: return std::int16_t(p[0] | p[1] << 8);
    default: {
      std::int32_t v;
      std::memcpy(&v, p, 4);
      return std::int32_t(std::floor(v / 65536.0));
    }
  }
}

TEST_F(SampleBlockTest, ReadingAnEmptyBlockGivesTheZeroBufferAndPinsDoNotGoNegative) {
  auto* block = new SampleBlock(0, 100, kInt16);
  EXPECT_EQ(block->BeginRead(token_), cache_.ZeroBuffer());
  EXPECT_EQ(block->PinCount(), 1);
  block->EndAccess(token_, true);
  block->EndAccess(token_, true);
  EXPECT_EQ(block->PinCount(), 0);
  EXPECT_EQ(block->Residence(), BlockResidence::Empty);
  EXPECT_EQ(cache_.MemoryInUse(), 0u);

  auto* samples = static_cast<std::int16_t*>(block->BeginWrite(token_));
  for (int k = 0; k < 100; ++k) ASSERT_EQ(samples[k], 0);
  EXPECT_EQ(block->Residence(), BlockResidence::Resident);
  EXPECT_FALSE(block->IsOverviewValid());
  EXPECT_FALSE(block->IsSaved());
  EXPECT_EQ(cache_.MemoryInUse(), 200u);
  block->EndAccess(token_, false);
  cache_.FreeBlock(token_, block);
  EXPECT_EQ(cache_.MemoryInUse(), 0u);
}

TEST_F(SampleBlockTest, OverviewEntriesFollowTheChannelsSlots) {
  // A block from frame 1000 with 2000 frames uses the slots 1 to 5: the
  // first entry covers 24 frames, the last 440.
  auto* block = new SampleBlock(1000, 2000, kInt16);
  EXPECT_EQ(block->OverviewEntryCount(), 5);
  auto* s = static_cast<std::int16_t*>(block->BeginWrite(token_));
  for (int k = 0; k < 2000; ++k) s[k] = std::int16_t(1 + (1000 + k) / 512);  // slot number + 1
  s[23] = -5;                                                                // last frame of the first entry
  s[1560] = 9999;                                                            // first frame of the last entry
  block->EndAccess(token_, false);
  block->ComputeOverview(token_);
  EXPECT_TRUE(block->IsOverviewValid());
  const std::vector<std::int16_t> minimums(block->Minimums(), block->Minimums() + 5);
  const std::vector<std::int16_t> maximums(block->Maximums(), block->Maximums() + 5);
  EXPECT_EQ(minimums, (std::vector<std::int16_t>{-5, 3, 4, 5, 6}));
  EXPECT_EQ(maximums, (std::vector<std::int16_t>{2, 3, 4, 5, 9999}));
  cache_.FreeBlock(token_, block);
}

TEST_F(SampleBlockTest, OverviewValuesMatchThePlainRulePerFormat) {
  std::mt19937 random(3);
  for (std::int32_t format : {kFloat32, kFloat64, kInt8, kInt16, kInt32}) {
    auto* block = new SampleBlock(300, 3001, format);
    auto* bytes = static_cast<std::uint8_t*>(block->BeginWrite(token_));
    const std::int32_t size = BytesPerSample(format);
    for (std::int32_t k = 0; k < 3001; ++k) {
      if (format == kFloat32) {
        const float f = float(int(random() % 3001) - 1500) / 1000.0f;
        std::memcpy(bytes + 4 * k, &f, 4);
      } else if (format == kFloat64) {
        const double d = double(int(random() % 3001) - 1500) / 1000.0;
        std::memcpy(bytes + 8 * k, &d, 8);
      } else {
        for (std::int32_t b = 0; b < size; ++b) bytes[size * k + b] = std::uint8_t(random());
      }
    }
    block->EndAccess(token_, false);
    block->ComputeOverview(token_);
    std::int32_t at = 0;
    for (std::int32_t entry = 0; entry < block->OverviewEntryCount(); ++entry) {
      const std::int32_t end = std::min<std::int32_t>(3001, (300 / 512 + entry + 1) * 512 - 300);
      std::int32_t lo = 32767, hi = -32768;
      for (; at < end; ++at) {
        lo = std::min(lo, PlainOverview(format, bytes + size * at));
        hi = std::max(hi, PlainOverview(format, bytes + size * at));
      }
      ASSERT_EQ(block->Minimums()[entry], lo) << "format " << format << " entry " << entry;
      ASSERT_EQ(block->Maximums()[entry], hi) << "format " << format << " entry " << entry;
    }
    EXPECT_EQ(at, 3001);
    cache_.FreeBlock(token_, block);
  }
}

TEST_F(SampleBlockTest, OverviewValuesOfSingleSamples) {
  struct Case {
    std::int32_t format;
    double value;
    std::int16_t overview;
  } cases[] = {{kFloat32, 1.5, 32767}, {kFloat32, -0.5, -16383}, {kFloat64, -1.5, -32767},
               {kInt32, -65536, -1},   {kInt8, -128, -32768},    {kInt16, 1234, 1234}};
  for (const Case& c : cases) {
    auto* block = new SampleBlock(0, 1, c.format);
    auto* bytes = block->BeginWrite(token_);
    if (c.format == kFloat32) *static_cast<float*>(bytes) = float(c.value);
    if (c.format == kFloat64) *static_cast<double*>(bytes) = c.value;
    if (c.format == kInt8) *static_cast<std::int8_t*>(bytes) = std::int8_t(c.value);
    if (c.format == kInt16) *static_cast<std::int16_t*>(bytes) = std::int16_t(c.value);
    if (c.format == kInt32) *static_cast<std::int32_t*>(bytes) = std::int32_t(c.value);
    block->EndAccess(token_, false);
    block->ComputeOverview(token_);
    EXPECT_EQ(block->Minimums()[0], c.overview) << c.format << " " << c.value;
    EXPECT_EQ(block->Maximums()[0], c.overview) << c.format << " " << c.value;
    cache_.FreeBlock(token_, block);
  }
}

TEST(SampleBlockRelease, BlocksWhoseOverviewIsZeroKeepTheirSamples) {
  SampleBlockCache cache;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  struct Case {
    std::int32_t format;
    std::uint8_t lastByte;  // the top byte of the block's last sample
    std::uint8_t firstByte;
  };
  // A 24-bit value of 1 in int32, a float -0.0 and a tiny float: each reads
  // as 0 in the overview.
  for (const Case& c : {Case{kInt32, 0, 1}, Case{kFloat32, 0x80, 0}, Case{kFloat64, 0x3E, 0}}) {
    auto* block = new SampleBlock(0, 1000, c.format);
    auto* samples = static_cast<std::uint8_t*>(block->BeginWrite(token));
    samples[0] = c.firstByte;
    samples[block->SampleBytes() - 1] = c.lastByte;
    block->EndAccess(token, false);
    block->ComputeOverview(token);
    EXPECT_EQ(block->Residence(), BlockResidence::Resident) << c.format;
    EXPECT_EQ(block->Maximums()[0], 0) << c.format;
    cache.FreeBlock(token, block);
  }
}

TEST(SampleBlockRelease, AllZeroBlocksAreReleasedUnlessTheProjectLockIsBusy) {
  SampleBlockCache cache;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  auto* block = new SampleBlock(0, 1000, kFloat32);
  block->BeginWrite(token);
  block->EndAccess(token, false);

  // Another reader holds the project lock: the block keeps its memory.
  std::atomic<int> state{0};
  std::thread reader([&] {
    ProjectLockGuard shared(ProjectLockGuard::Mode::Shared);
    state = 1;
    while (state != 2) std::this_thread::yield();
  });
  while (state != 1) std::this_thread::yield();
  block->ComputeOverview(token);
  EXPECT_EQ(block->Residence(), BlockResidence::Resident);
  EXPECT_TRUE(block->IsOverviewValid());
  state = 2;
  reader.join();

  // No one else: it becomes Empty, holds no memory and reads as zeros.
  block->BeginWrite(token);
  block->EndAccess(token, false);
  block->ComputeOverview(token);
  EXPECT_EQ(block->Residence(), BlockResidence::Empty);
  EXPECT_FALSE(block->HasSamples());
  EXPECT_EQ(block->Minimums(), nullptr);
  EXPECT_TRUE(block->IsOverviewValid());
  EXPECT_EQ(cache.MemoryInUse(), 0u);
  EXPECT_EQ(block->BeginRead(token), cache.ZeroBuffer());
  block->EndAccess(token, false);
  cache.FreeBlock(token, block);
}

TEST_F(SampleBlockTest, ConvertFormatNarrowsBitsOrChangesTheFormat) {
  auto* block = new SampleBlock(0, 3, kInt16);
  auto* s = static_cast<std::int16_t*>(block->BeginWrite(token_));
  s[0] = 0x1234;
  s[1] = -1;
  s[2] = 0x7FFF;
  block->EndAccess(token_, false);
  block->ComputeOverview(token_);
  const std::int32_t stamp = block->Stamp();

  block->ConvertFormat(token_, kInt16, 16, kInt16, 16);
  EXPECT_TRUE(block->IsOverviewValid());
  EXPECT_EQ(block->Stamp(), stamp);

  block->ConvertFormat(token_, kInt16, 12, kInt16, 16);
  s = static_cast<std::int16_t*>(const_cast<void*>(block->BeginRead(token_)));
  EXPECT_EQ(s[0], 0x1230);
  EXPECT_EQ(s[1], -16);
  EXPECT_EQ(s[2], 0x7FF0);
  block->EndAccess(token_, false);
  EXPECT_FALSE(block->IsOverviewValid());
  EXPECT_NE(block->Stamp(), stamp);

  block->ConvertFormat(token_, kFloat32, -32, kInt16, 12);
  EXPECT_EQ(block->Format(), kFloat32);
  EXPECT_EQ(block->BytesPerSample(), 4);
  EXPECT_EQ(cache_.MemoryInUse(), 12u);
  const auto* f = static_cast<const float*>(block->BeginRead(token_));
  EXPECT_EQ(f[0], float(0x1230) / 32768.0f);
  EXPECT_EQ(f[1], -16.0f / 32768.0f);
  block->EndAccess(token_, false);
  cache_.FreeBlock(token_, block);

  // An Empty block only takes the new format.
  auto* empty = new SampleBlock(0, 10, kInt16);
  empty->ConvertFormat(token_, kInt32, 24, kInt16, 16);
  EXPECT_EQ(empty->Format(), kInt32);
  EXPECT_EQ(empty->Residence(), BlockResidence::Empty);
  cache_.FreeBlock(token_, empty);
}

TEST_F(SampleBlockTest, SetStartInvalidatesTheOverviewAndStamps) {
  SoundChannel& c = NewChannel(16);
  Fill(c, std::vector<std::int16_t>(10, 5), kInt16);
  SampleBlock* b = c.FirstBlock();
  b->ComputeOverview(token_);
  const std::int32_t stamp = b->Stamp();
  b->SetStart(token_, 0);
  EXPECT_TRUE(b->IsOverviewValid());
  b->SetStart(token_, 700);
  EXPECT_FALSE(b->IsOverviewValid());
  EXPECT_NE(b->Stamp(), stamp);
  b->SetStart(token_, 0);
}

}  // namespace
