// Range copies of a sound carry the samples of each of its channels.
#include <gtest/gtest.h>

#include <vector>

#include "core/progress_task.h"
#include "model/copying/object_clipboard.h"
#include "model/sounds/sound.h"
#include "tests/support/channel_samples.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

using Samples = std::vector<std::int16_t>;

// Supplies sounds with predictable samples, and a cache and clipboard that the helpers and tests
// share. The clipboard is declared after the cache and so is destroyed first, while the cache that
// holds its sample blocks still exists.
class SoundRangeCopyTest : public ModelTest {
 protected:
  // A 16-bit sound whose channel c holds 100 * c + 1, 100 * c + 2, ...
  Owned<Sound> NewSound(ChannelLayout layout, std::int64_t frames) {
    Owned<Sound> sound(new Sound(token));
    // The format comes first because the loop takes the number of channels from it.
    sound->SetFormat(token, layout, 16, frames);
    for (std::int32_t c = 0; c < sound->GetChannelCount(); ++c) {
      Samples values(static_cast<std::size_t>(frames));
      // Each value tells both channel and frame: channel 1, frame 2 gives 100 + 2 + 1 = 103.
      // Starting at 1 keeps the samples checked here distinct from the zeros of silence.
      for (std::size_t i = 0; i < values.size(); ++i) values[i] = std::int16_t(100 * c + std::int32_t(i) + 1);
      WriteSamples16(token, cache, *sound->GetChannel(c), values);
    }
    return sound;
  }
  Samples Read(SoundChannel& channel) { return ReadSamples16(token, cache, channel); }

  SampleBlockCache cache;
  ObjectClipboard clipboard;
};

TEST_F(SoundRangeCopyTest, EachChannelHoldsTheFramesOfTheRange) {
  struct Case {
    const char* name;
    std::int64_t start, length;
    Samples left, right;
  };
  // Start and length count frames of an 8-frame sound. Start 6 with length 4 takes frames 6 and 7,
  // then two zeros, so the copy has the requested length even where the source has ended.
  const Case cases[] = {
      {"inside", 2, 3, {3, 4, 5}, {103, 104, 105}},
      {"from the first frame", 0, 2, {1, 2}, {101, 102}},
      {"to the last frame", 6, 2, {7, 8}, {107, 108}},
      {"past the end is silence", 6, 4, {7, 8, 0, 0}, {107, 108, 0, 0}},
      {"wholly past the end", 9, 2, {0, 0}, {0, 0}},
  };
  auto sound = NewSound(channel_layout::kStereo, 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clipboard.CopySoundRange(token, *sound, c.start, c.length, 0, nullptr);
    ASSERT_EQ(clipboard.SoundData().size(), 2u);
    EXPECT_EQ(Read(*clipboard.SoundData()[0]), c.left);
    EXPECT_EQ(Read(*clipboard.SoundData()[1]), c.right);
    for (std::int32_t i = 0; i < 2; ++i) {
      // Besides the samples, a copied channel keeps its speaker and name, in the order of the
      // source's channels.
      EXPECT_EQ(clipboard.SoundData()[std::size_t(i)]->Speaker(), sound->GetChannel(i)->Speaker());
      EXPECT_EQ(clipboard.SoundData()[std::size_t(i)]->Name(), sound->GetChannel(i)->Name());
    }
  }
  EXPECT_EQ(Read(*sound->GetChannel(0)), (Samples{1, 2, 3, 4, 5, 6, 7, 8}));  // the source is untouched
}

TEST_F(SoundRangeCopyTest, EmptyRangesAndPlainSequencesCopyNoSamples) {
  auto sound = NewSound(channel_layout::kMono, 8);
  clipboard.CopySoundRange(token, *sound, 0, 4, 0, nullptr);
  clipboard.CopySoundRange(token, *sound, 2, 0, 0, nullptr);  // does nothing
  ASSERT_EQ(clipboard.SoundData().size(), 1u);
  EXPECT_EQ(Read(*clipboard.SoundData()[0]), (Samples{1, 2, 3, 4}));

  Owned<Sequence> sequence(new Sequence(token));
  // A plain sequence has no samples, yet this is a valid range copy: it replaces the content and
  // drops the samples left from the sound.
  clipboard.CopySoundRange(token, *sequence, 0, 4, 0, nullptr);
  EXPECT_TRUE(clipboard.IsRangeCopy());
  EXPECT_TRUE(clipboard.SoundData().empty());
}

TEST_F(SoundRangeCopyTest, ChannelsShareTheCallersProgressRange) {
  auto sound = NewSound(channel_layout::kStereo, 8);
  ProgressTask progress;
  progress.PushRange();
  // The caller's range has offset 0.5 and scale 0.75 - 0.5 = 0.25. Both channels must report
  // inside it, and ranges opened while copying must be closed again, or the depth would not return
  // to 1.
  progress.SetSubRange(0.5, 0.75);
  clipboard.CopySoundRange(token, *sound, 0, 8, 0, &progress);
  ASSERT_EQ(progress.Depth(), 1u);  // the caller's range is restored
  EXPECT_DOUBLE_EQ(progress.Offset(), 0.5);
  EXPECT_DOUBLE_EQ(progress.Scale(), 0.25);
  EXPECT_DOUBLE_EQ(progress.Value(), 0.75);  // the last channel ends at the range's end
}

TEST_F(SoundRangeCopyTest, ClearFreesTheCopiedSamples) {
  auto sound = NewSound(channel_layout::kStereo, 100000);
  // Measured after the source's samples were written, so the later comparison covers just the
  // memory taken by the copy.
  const std::uint64_t before = cache.MemoryInUse();
  clipboard.CopySoundRange(token, *sound, 10, 70000, 0, nullptr);
  ASSERT_EQ(clipboard.SoundData().size(), 2u);
  EXPECT_FALSE(clipboard.IsEmpty());
  EXPECT_GT(cache.MemoryInUse(), before);
  clipboard.Clear(token);
  // Equality, not merely a decrease, shows that the blocks of both channels were released.
  EXPECT_EQ(cache.MemoryInUse(), before);
  EXPECT_TRUE(clipboard.SoundData().empty());
  EXPECT_TRUE(clipboard.IsEmpty());
  EXPECT_FALSE(clipboard.IsRangeCopy());
  // A copy left in place is freed by the clipboard's destruction; the host
  // tree's leak check fails on blocks that are never freed.
  clipboard.CopySoundRange(token, *sound, 0, 1000, 0, nullptr);
}

}  // namespace
