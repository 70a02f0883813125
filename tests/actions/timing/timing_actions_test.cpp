#include <gtest/gtest.h>

#include <random>

#include "actions/timing/adjust_timing_action.h"
#include "actions/timing/quantize_event_start_action.h"
#include "actions/timing/set_event_length_action.h"
#include "actions/timing/timing_adjustments_actions.h"
#include "actions/timing/timing_random.h"
#include "tests/actions/sound_action_fixture.h"

using namespace tarvik_test;

namespace {

using TimingTest = ActionTest;

constexpr int kSixteenth = 4;  // grid code of 4096 ticks

TEST_F(TimingTest, QuantizeStartRecordsTheAdjustment) {
  NoteEvent* off = Note(5000, 100, true);
  NoteEvent* on = Note(8192, 100, true);
  Perform(std::make_unique<QuantizeEventStartAction>(token, *arrangement, kSixteenth));
  EXPECT_EQ(off->position, 4096);
  EXPECT_EQ(off->positionAdjust, -904);
  EXPECT_EQ(on->position, 8192);
  EXPECT_EQ(on->positionAdjust, 0);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(off->position, 5000);
  EXPECT_EQ(off->positionAdjust, 0);
}

TEST_F(TimingTest, BarLengthFollowsTheTimeSignature) {
  auto* signature = CreateEventOf<TempoEvent>();
  signature->Set(0, 3, 4, 1200000);
  Put(signature);
  NoteEvent* note = Note(1000, 10, true);
  Perform(std::make_unique<SetEventLengthAction>(token, *arrangement, 0));
  EXPECT_EQ(note->length, 49152);
  EXPECT_EQ(note->lengthAdjust, 49142);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(note->length, 10);
  EXPECT_EQ(note->lengthAdjust, 0);
}

using TimingSoundTest = SoundActionTest;

TEST_F(TimingSoundTest, ALengthThatASoundEventDoesNotTakeLeavesTheEndAlone) {
  // The event's length follows its frames, so the bar length it is given
  // does not stick: the end stays where the events reach, and redo gives
  // the end the first step gave.
  Sound* sound = NewSound(Ramp(100));
  SoundEvent* e = PlaySound(0, sound, 0, 100);
  const std::int64_t length = e->length;
  arrangement->SetEndPosition(token, e->End());
  Perform(std::make_unique<SetEventLengthAction>(token, *arrangement, 0));
  EXPECT_EQ(e->length, length);
  EXPECT_EQ(arrangement->GetEndPosition(), e->End());
  ASSERT_TRUE(Undo());
  ASSERT_TRUE(Redo());
  EXPECT_EQ(e->length, length);
  EXPECT_EQ(arrangement->GetEndPosition(), e->End());
}

AdjustTimingSettings Quantize(int mode, int startStrength, int endStrength) {
  AdjustTimingSettings s;
  s.grid = kSixteenth;
  s.quantizeMode = mode;
  s.startStrength = startStrength;
  s.endStrength = endStrength;
  return s;
}

TEST_F(TimingTest, AdjustTimingTable) {
  struct Case {
    const char* what;
    AdjustTimingSettings settings;
    std::int64_t position, length;
    std::int64_t newPosition, newLength;
  };
  AdjustTimingSettings window = Quantize(quantize_mode::kStart, 100, 0);
  window.sensitivityHigh = 50;
  AdjustTimingSettings swing = Quantize(quantize_mode::kStart, 0, 0);
  swing.swing = 50;
  const Case cases[] = {
      {"strength 50", Quantize(quantize_mode::kStart, 50, 0), 5096, 10, 4596, 10},
      {"outside the window", window, 5596, 10, 5596, 10},
      {"inside the window", window, 4596, 10, 4096, 10},
      {"quantize length", Quantize(quantize_mode::kStartAndLength, 100, 100), 4100, 5000, 4096, 4096},
      {"set length", Quantize(quantize_mode::kStartSetLength, 100, 100), 4100, 10, 4096, 4096},
      {"quantize end", Quantize(quantize_mode::kStartAndEnd, 100, 100), 4100, 3990, 4096, 4096},
      {"end only", Quantize(quantize_mode::kEnd, 100, 100), 5000, 3000, 5192, 3000},
      {"swing off-beat", swing, 4096, 10, 6144, 10},
      {"swing late", swing, 6144, 10, 7168, 10},
  };
  for (const Case& c : cases) {
    NoteEvent* note = Note(c.position, c.length, true);
    Perform(std::make_unique<AdjustTimingAction>(token, TimingNesting{}, *arrangement, c.settings));
    EXPECT_EQ(note->position, c.newPosition) << c.what;
    EXPECT_EQ(note->length, c.newLength) << c.what;
    EXPECT_EQ(note->positionAdjust, c.newPosition - c.position) << c.what;
    ASSERT_TRUE(Undo());
    EXPECT_EQ(std::make_pair(note->position, note->length), std::make_pair(c.position, c.length)) << c.what;
    Select(note, false);
  }
}

TEST_F(TimingSoundTest, ANewLengthLeavesTheEventInItsPlaceThroughRedo) {
  // The sound event's length follows its frames, so the set length does
  // not stick; a length change never moves an event among the events of
  // its position, so redo finds what the first step left.
  Sound* sound = NewSound(Ramp(100));
  SoundEvent* e = PlaySound(0, sound, 0, 100);
  NoteEvent* after = Note(0, 100);
  Perform(std::make_unique<AdjustTimingAction>(token, TimingNesting{}, *arrangement,
                                               Quantize(quantize_mode::kStartSetLength, 0, 100)));
  EXPECT_EQ(arrangement->NextEvent(e), after);
  ASSERT_TRUE(Undo());
  ASSERT_TRUE(Redo());
  EXPECT_EQ(arrangement->NextEvent(e), after);
}

TEST_F(TimingTest, MersenneTwisterIsTheStandardOne) {
  std::mt19937 reference(5489);
  reference.discard(9999);
  EXPECT_EQ(reference(), 4123659995u);
  std::mt19937 raw(77);
  const double low = raw();
  const double high = raw();
  TimingRandom random(77);
  EXPECT_EQ(random.NextFraction(), (low + high * 4294967296.0) / 18446744073709551616.0);
}

TEST_F(TimingTest, SameSeedGivesTheSameOffsets) {
  for (int i = 0; i < 8; ++i) Note(i * 4096, 1000, true);
  AdjustTimingSettings s = Quantize(quantize_mode::kStartAndLength, 0, 0);
  s.startRandom = 50;
  s.endRandom = 50;
  auto positions = [&](std::uint32_t seed) {
    s.seed = seed;
    AdjustTimingAction action(token, TimingNesting{}, *arrangement, s);
    std::vector<std::pair<std::int64_t, std::int64_t>> result;
    for (const auto& entry : action.Entries()) result.push_back({entry.position, entry.length});
    return result;
  };
  EXPECT_EQ(positions(1234), positions(1234));
  EXPECT_NE(positions(1234), positions(1235));
}

TEST_F(TimingTest, RevertAndCommitAdjustments) {
  NoteEvent* note = Note(100, 50, true);
  note->positionAdjust = 300;  // would start before 0
  note->lengthAdjust = 20;
  Perform(std::make_unique<RevertTimingAdjustmentsAction>(token, *arrangement));
  EXPECT_EQ(note->position, 0);
  EXPECT_EQ(note->length, 30);
  EXPECT_EQ(note->positionAdjust, 0);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(note->position, 100);
  EXPECT_EQ(note->positionAdjust, 300);
  Perform(std::make_unique<CommitTimingAdjustmentsAction>(token, *arrangement));
  EXPECT_EQ(note->positionAdjust, 0);
  Perform(std::make_unique<RevertTimingAdjustmentsAction>(token, *arrangement));
  EXPECT_EQ(std::make_pair(note->position, note->length), std::make_pair(std::int64_t{100}, std::int64_t{50}));
  ASSERT_TRUE(Undo());
  ASSERT_TRUE(Undo());
  EXPECT_EQ(note->lengthAdjust, 20);
}

}  // namespace
