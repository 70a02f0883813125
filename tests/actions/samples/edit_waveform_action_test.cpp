// The waveform pencil: lines drawn into one channel in 512-frame spans,
// undone and redone as one stroke.
#include <gtest/gtest.h>

#include "actions/samples/edit_waveform_action.h"
#include "tests/actions/samples/sample_action_fixture.h"

using namespace tarvik_test;

namespace {

// Checks pencil strokes against exact sample values, then checks them again after undo and redo.
// An empty stroke goes through the sound's history first, and the lines drawn afterwards join that
// same action, so one undo takes them back together. Line heights use a 32-bit scale whatever the
// sound's depth: the helper here moves a 16-bit value into the upper half, so 100 becomes 6553600
// and a 16-bit sound stores it as 100 again.
constexpr std::int32_t Step(std::int32_t sixteenBitValue) { return sixteenBitValue * 65536; }

class EditWaveformTest : public SampleActionTest {
 protected:
  // The pointer is borrowed: the action has moved into the sound's history, so use it only while
  // that sound lives.
  EditWaveformAction* Stroke(std::int32_t channel = 0) {
    return Perform(std::make_unique<EditWaveformAction>(*sound->GetChannel(channel)));
  }
};

TEST_F(EditWaveformTest, LinesRunTowardTheirEndInSpansOf512) {
  struct Line {
    std::int64_t x0;
    std::int32_t y0;
    std::int64_t x1;
    std::int32_t y1;
  };
  struct Case {
    const char* name;
    std::vector<Line> lines;
    std::vector<std::pair<std::int64_t, std::int16_t>> written;  // frame, value
    std::int64_t savedFirst, savedLength;
  };
  // The rise per frame is the height difference divided by the frame count with both ends
  // included: 400 over frames 100 to 103 is 400 / 4 = 100, so frame 103 gets 300. Saved ranges are
  // whole spans: frame 700 lies in 512..1023, and a stroke from 100 to 1600 needs 0..2047.
  const Case cases[] = {
      {"a click writes one frame", {{700, Step(-42), 700, Step(99)}}, {{700, -42}}, 512, 512},
      {"a line stops short of its end value",
       {{100, 0, 103, Step(400)}},
       {{100, 0}, {101, 100}, {102, 200}, {103, 300}},
       0,
       512},
      {"a line drawn backwards is the same line",
       {{103, Step(400), 100, 0}},
       {{100, 0}, {101, 100}, {102, 200}, {103, 300}},
       0,
       512},
      {"a stroke over spans grows the saved range on both sides",
       {{600, 0, 1100, 0}, {1100, 0, 1600, 0}, {1600, 0, 100, 0}},
       {{100, 0}, {1600, 0}},
       0,
       2048},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeSound(channel_layout::kStereo, 3000);
    const std::vector<Samples> original = ReadAll();
    EditWaveformAction* stroke = Stroke();
    for (const Line& l : c.lines) stroke->DrawLine(token, *sound, l.x0, l.y0, l.x1, l.y1);
    Samples expected = original[0];
    for (auto [frame, value] : c.written) expected[std::size_t(frame)] = value;
    const Samples drawn = Read(0);
    for (auto [frame, value] : c.written) EXPECT_EQ(drawn[std::size_t(frame)], value) << frame;
    // Only the single-line cases list each frame they write; the longer stroke names just its two
    // outer frames.
    if (c.lines.size() == 1) EXPECT_EQ(drawn, expected);
    EXPECT_EQ(Read(1), original[1]);
    EXPECT_EQ(stroke->SavedFirst(), c.savedFirst);
    EXPECT_EQ(stroke->SavedLength(), c.savedLength);
    Undo();
    EXPECT_EQ(ReadAll(), original) << "every frame of the spans comes back";
    Redo();
    EXPECT_EQ(Read(0), drawn);
    sound.reset();
  }
}

TEST_F(EditWaveformTest, UndoOfAStrokePastTheEndGivesTheLengthBack) {
  MakeSound(channel_layout::kMono, 2000);
  const Samples original = Read(0);
  EditWaveformAction* stroke = Stroke();
  // Both lines run past the current end, so undo has to return to the length before the first one,
  // not the length between them.
  stroke->DrawLine(token, *sound, 1990, Step(5), 2100, Step(5));
  stroke->DrawLine(token, *sound, 2100, Step(5), 2700, Step(5));
  EXPECT_EQ(sound->GetLength(), 2701);
  const Samples drawn = Read(0);
  Undo();
  EXPECT_EQ(sound->GetLength(), 2000);
  EXPECT_EQ(Read(0), original);
  Redo();
  EXPECT_EQ(sound->GetLength(), 2701);
  EXPECT_EQ(Read(0), drawn);
}

TEST_F(EditWaveformTest, DrawnValuesFollowTheBitDepth) {
  struct Case {
    std::int32_t bits;
    std::int32_t value;
    double stored;
  };
  // Integer depths keep the top bits: 12 bits sit in a 16-bit word with the low four clear, 24
  // bits in a 32-bit word with the low byte clear. Negative depths are float and double, with full
  // scale at 1.0.
  const Case cases[] = {
      {16, 0x12345678, 0x1234},     {12, 0x12345678, 0x1230},          {8, 0x12345678, 0x12},
      {24, 0x12345678, 0x12345600}, {32, 0x12345678, 0x12345678},      {16, 2147483647, 32767},
      {16, -2147483647 - 1, -32768}, {-32, 1073741824, 0.5},           {-64, -2147483647, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    MakeSoundOf(channel_layout::kMono, c.bits, std::vector<double>(10, 0.0));
    Stroke()->DrawLine(token, *sound, 3, c.value, 3, c.value);
    EXPECT_EQ(Values(0)[3], c.stored);
    sound.reset();
  }
}

}  // namespace
