// Silence, normalize, fades, reverse, invert phase and rotate channels over
// ranges of sounds in every storage format, each undone.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "actions/samples/sample_process_action.h"
#include "tests/actions/samples/sample_action_fixture.h"

using namespace tarvik_test;

namespace {

using Maker = std::unique_ptr<SampleProcessAction> (*)(LockToken&, Sound&, std::int64_t, std::int64_t);
using Doubles = std::vector<double>;

class SampleProcessTest : public SampleActionTest {};

// Both channels get the same input, so one output list serves for the two. Results are compared
// exactly, which pins down rounding and clipping as well as gain.
TEST_F(SampleProcessTest, ProcessesTheRangeInTheStorageFormat) {
  struct Case {
    const char* name;
    Maker make;
    std::int32_t bits;
    std::int64_t first, count;
    Doubles input, output;
  };
  const auto& N = SampleProcessAction::MakeNormalize;
  const auto& FadeIn = SampleProcessAction::MakeFadeIn;
  const auto& FadeOut = SampleProcessAction::MakeFadeOut;
  const auto& Invert = SampleProcessAction::MakeInvertPhase;
  const auto& Reverse = SampleProcessAction::MakeReverse;
  const auto& Silence = SampleProcessAction::MakeSilence;
  // Normalize scales by full scale over the peak and drops the fraction: 100 * 32767 / 16384 is
  // 199.99, stored as 199. A negative int8 peak aims at -128, so -100 gives a gain of 1.28 and 50
  // becomes 64. Clearing the low bits rounds down, which is why the 12-bit -2048 ends at -16384.
  // Fade-in follows 1 - (1 - i/n)^2: frame 1 of 4 gets 1 - 0.5625 = 0.4375. Fade-out follows 1 -
  // (i/n)^2, so its last frame is not yet zero.
  const Case cases[] = {
      {"normalize int16 to the positive peak", N, 16, 0, 4, {16384, -8192, 100, 0}, {32767, -16383, 199, 0}},
      {"normalize int8 to the negative peak", N, 8, 0, 3, {-100, 50, 3}, {-128, 64, 3}},
      {"normalize float to the negative peak", N, -32, 0, 3, {0.25, -0.5, 0.125}, {0.5, -1.0, 0.25}},
      {"normalize float64 only in the range", N, -64, 1, 2, {0.9, 0.25, -0.125, 0.9}, {0.9, 1.0, -0.5, 0.9}},
      {"normalize a float peak of 1.0 changes nothing", N, -32, 0, 2, {1.0, -0.5}, {1.0, -0.5}},
      {"normalize silence changes nothing", N, 16, 0, 3, {0, 0, 0}, {0, 0, 0}},
      {"normalize 12 bits keeps the low bits clear", N, 12, 0, 2, {4096, -2048}, {32752, -16384}},
      {"normalize 24 bits keeps the low byte clear", N, 24, 0, 2, {1 << 20, -(1 << 19)}, {2147483392, -1073741824}},
      {"normalize a 12-bit peak at the top changes nothing", N, 12, 0, 2, {32752, 16}, {32752, 16}},
      {"fade-in gains", FadeIn, 16, 0, 4, {10000, 10000, 10000, 10000}, {0, 4375, 7500, 9375}},
      {"fade-out gains", FadeOut, -64, 0, 4, {1, 1, 1, 1}, {1, 0.9375, 0.75, 0.4375}},
      {"fade-in truncates to 12 bits", FadeIn, 12, 0, 2, {1000, 1000}, {0, 736}},
      {"invert int16 saturates", Invert, 16, 0, 3, {-32768, 5, 0}, {32767, -5, 0}},
      {"invert int8 saturates", Invert, 8, 0, 2, {-128, 1}, {127, -1}},
      {"invert 12 bits saturates to the depth", Invert, 12, 0, 1, {-32768}, {32752}},
      {"invert int32", Invert, 32, 0, 2, {-2147483648.0, 7}, {2147483647, -7}},
      {"invert float", Invert, -32, 0, 2, {0.5, -0.25}, {-0.5, 0.25}},
      {"reverse inside", Reverse, 16, 1, 3, {1, 2, 3, 4, 5}, {1, 4, 3, 2, 5}},
      {"reverse past the end puts zeros first", Reverse, 16, 3, 4, {1, 2, 3, 4, 5}, {1, 2, 3, 0, 0, 5, 4}},
      {"silence", Silence, 24, 1, 2, {1, 2, 3, 4}, {1, 0, 0, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeSoundOf(channel_layout::kStereo, c.bits, c.input);
    Perform(c.make(token, *sound, c.first, c.count));
    EXPECT_EQ(Values(0), c.output);
    EXPECT_EQ(Values(1), c.output);
    Undo();
    // Undo can't be done by running the process again: -32768 inverts to 32767, and inverting that
    // gives -32767. The old samples have to come back exactly.
    EXPECT_EQ(Values(0), c.input);
    // This matters for the reverse past the end: 3 + 4 frames lengthen the sound from 5 to 7, and
    // the two added zeros are reversed to the front of the range.
    EXPECT_EQ(sound->GetLength(), std::int64_t(c.input.size())) << "undo gives the length back";
    Redo();
    EXPECT_EQ(Values(1), c.output);
    sound.reset();
  }
}

TEST_F(SampleProcessTest, InvertedFloatZeroIsNegativeZero) {
  MakeSoundOf(channel_layout::kMono, -32, {0.0});
  Perform(SampleProcessAction::MakeInvertPhase(token, *sound, 0, 1));
  // The sign bit is tested because -0.0 == 0.0 holds, so comparing values could not tell a negated
  // zero from an untouched one.
  EXPECT_TRUE(std::signbit(Values(0)[0]));
}

TEST_F(SampleProcessTest, SilencedAndUntouchedFramesHoldNoNewMemory) {
  MakeSound(channel_layout::kStereo, 3 * 65536);
  // The range is exactly the middle one of three 65536-frame blocks, so the silenced block can be
  // Empty as a whole.
  auto* silence = Perform(SampleProcessAction::MakeSilence(token, *sound, 65536, 65536));
  for (const SoundChannel* channel : sound->Channels())
    EXPECT_EQ(channel->FindBlock(65536)->Residence(), BlockResidence::Empty);
  // Taken after the first run, so blocks made by performing the action don't count. The set
  // includes the action's saved channels; a block that changes places between sound and action is
  // therefore not new.
  const auto done = Blocks(silence);
  Undo();
  Redo();
  Undo();
  EXPECT_EQ(NewBlocks(done, silence), 0u) << "undo and redo only move blocks";
  EXPECT_EQ(Read(0)[65536], PatternValue(0, 65536));
}

TEST_F(SampleProcessTest, RotateMovesEachChannelOnByOne) {
  MakeSound(channel_layout::kStereo, 100);
  const std::vector<Samples> original = ReadAll();
  auto* rotate = Perform(SampleProcessAction::MakeRotateChannels(token, *sound, 10, 20));
  EXPECT_EQ(rotate->GetName(), L"Rotate channels");
  for (std::int32_t c = 0; c < 2; ++c) {
    const Samples now = Read(c);
    for (std::size_t i = 0; i < now.size(); ++i) {
      // The end is exclusive: 10 + 20 leaves frame 30 in its own channel.
      const bool inside = i >= 10 && i < 30;
      EXPECT_EQ(now[i], original[inside ? std::size_t(1 - c) : std::size_t(c)][i]) << c << " " << i;
    }
  }
  Undo();
  EXPECT_EQ(ReadAll(), original);

  // With one channel the rotation maps it onto itself, so the samples stay as they are. The new
  // sound starts a new history, which is why the count below is 1.
  MakeSound(channel_layout::kMono, 100);
  const Samples mono = Read(0);
  Perform(SampleProcessAction::MakeRotateChannels(token, *sound, 10, 20));
  EXPECT_EQ(Read(0), mono);
  EXPECT_EQ(sound->History().Count(), 1) << "still an undo step";
}

TEST_F(SampleProcessTest, ActionsPassOverChannelsTheSoundNoLongerHas) {
  MakeSound(channel_layout::kStereo, 1000);
  // Puts one step into the history, so that the zero count after the format change shows it was
  // cleared.
  Perform(SampleProcessAction::MakeInvertPhase(token, *sound, 0, 1000));
  auto action = SampleProcessAction::MakeReverse(token, *sound, 0, 1000);
  // A format change recreates the channels and clears the history; an
  // action built before it must leave the new channels alone.
  sound->SetFormat(token, channel_layout::kMono, -32, 500);
  EXPECT_EQ(sound->History().Count(), 0);
  // Read after the format change: the late action and its undo must both leave these values as
  // they are.
  const Doubles before = Values(0);
  sound->PerformAction(token, std::move(action));
  EXPECT_EQ(Values(0), before);
  Undo();
  EXPECT_EQ(Values(0), before);
}

TEST_F(SampleProcessTest, SetFormatKeepsTheFramesBelowANewLength) {
  MakeSound(channel_layout::kStereo, 1000);
  const std::vector<Samples> original = ReadAll();
  sound->SetFormat(token, channel_layout::kStereo, 16, 600);
  EXPECT_EQ(ReadAll(), Slice(original, 0, 600));
  // Growing again must not bring the cut frames back: 600 to 799 read as zero, as the resize in
  // the expected value fills them.
  sound->SetFormat(token, channel_layout::kStereo, 16, 800);
  EXPECT_EQ(Read(0), [&] {
    Samples s(original[0].begin(), original[0].begin() + 600);
    s.resize(800);
    return s;
  }());
}

}  // namespace
