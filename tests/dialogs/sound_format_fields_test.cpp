// The Sound Properties' format rules: the speaker layout list, the channel
// count and speaker boxes on one layout, and the length in seconds, which
// a sound without a rate does not have and which is held to the samples
// field's range before it becomes frames.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dialogs/properties/sound_format_fields.h"

namespace {

// A layout holds the channel count in its top byte and one bit per speaker below it, so 0x600003F
// is six channels with six boxes on. The count may exceed the boxes but not fall below them: a
// third box on stereo raises it to 3, while a first box on mono leaves it at 1.
TEST(SoundFormatFieldsTest, TheChannelCountAndTheSpeakerBoxesWorkOnOneLayout) {
  struct Case {
    const char* what;
    ChannelLayout layout;
    ChannelLayout after;
  };
  const Case counts[] = {
      {"5.1 to 2 keeps FL and FR", LayoutWithChannelCount(0x600003F, 2), 0x2000003},
      {"2 to 4 keeps the speakers", LayoutWithChannelCount(0x2000003, 4), 0x4000003},
      {"0 channels are 1", LayoutWithChannelCount(0x2000003, 0), 0x1000001},
      {"more than 32 are 32", LayoutWithChannelCount(0x2000003, 40), 0x20000003},
      {"LFE on mono stays one channel", LayoutWithSpeaker(0x1000000, 0x8, true), 0x1000008},
      {"FC on stereo adds a channel", LayoutWithSpeaker(0x2000003, 0x4, true), 0x3000007},
      {"FR off stereo", LayoutWithSpeaker(0x2000003, 0x2, false), 0x1000001},
      {"the only box of one channel off", LayoutWithSpeaker(0x1000008, 0x8, false), 0x1000000},
      {"a box already on", LayoutWithSpeaker(0x2000003, 0x1, true), 0x2000003},
      {"32 channels stay 32", LayoutWithSpeaker(0x20000003, 0x4, true), 0x20000007},
  };
  for (const Case& c : counts) EXPECT_EQ(c.layout, c.after) << c.what;
  EXPECT_EQ(SpeakerLayoutRow(0x600003F), 5);
  // Four channels with just two speakers on match none of the named layouts.
  EXPECT_EQ(SpeakerLayoutRow(0x4000003), 8) << "Custom setup";
  EXPECT_STREQ(SpeakerLayoutChoices()[3].name, L"Quad Surround");
  // The size is asserted, not just expected, so that index 10 below cannot read past the end.
  ASSERT_EQ(SpeakerBoxBits().size(), 11u);
  EXPECT_EQ(SpeakerBoxBits()[10], 0x400u);
}

// Without a rate the seconds are NaN, which keeps "no length in seconds" apart from a real length
// of 0. The way back has no such value and gives 0 frames for NaN, for negative seconds and for a
// rate of 0.
TEST(SoundFormatFieldsTest, SecondsNeedARateAndAreHeldToTheFramesRange) {
  EXPECT_DOUBLE_EQ(SecondsOfFrames(66150, 44100), 1.5);
  // 44101 frames are 1.00002 s; the part below a millisecond is dropped from the result.
  EXPECT_DOUBLE_EQ(WholeMillisecondsOfFrames(44101, 44100), 1.0);
  EXPECT_DOUBLE_EQ(WholeMillisecondsOfFrames(std::int64_t(999999999), 1), 999999999.0);
  EXPECT_TRUE(std::isnan(SecondsOfFrames(1000, 0))) << "a sound without a rate has no seconds";
  EXPECT_TRUE(std::isnan(WholeMillisecondsOfFrames(1000, 0)));
  constexpr std::int64_t kMaximum = 999999999;
  EXPECT_EQ(FramesOfSeconds(1.5, 44100, kMaximum), 66150);
  // The product is about 4e304, far outside 64 bits, so it must be limited while it is still a
  // double; converting it first would be undefined.
  EXPECT_EQ(FramesOfSeconds(1e300, 44100, kMaximum), kMaximum) << "no allocation beyond the samples field";
  EXPECT_EQ(FramesOfSeconds(-5, 44100, kMaximum), 0);
  // NaN compares false with both ends of a range, so limiting alone would not catch it.
  EXPECT_EQ(FramesOfSeconds(std::numeric_limits<double>::quiet_NaN(), 44100, kMaximum), 0);
  EXPECT_EQ(FramesOfSeconds(3, 0, kMaximum), 0);
}

}  // namespace
