/*
 * Checks that CropAction cuts a source to the stretch its event plays and moves the event's offset
 * to 0. The cut is a step in the source's own history, while the offset change belongs to the
 * action in the arrangement's history. Most of the tests drive the two histories apart between
 * undo and redo, and check that offset and source content still fit each other.
 */
#include <gtest/gtest.h>

#include "actions/clones/crop_action.h"
#include "actions/compound_action.h"
#include "tests/actions/sound_action_fixture.h"

using namespace tarvik_test;

namespace {

using CropTest = SoundActionTest;

// The range is half open: from 1000 with count 4000 ends before index 5000.
SoundActionTest::Samples Part(const SoundActionTest::Samples& values, std::size_t from, std::size_t count) {
  return {values.begin() + std::ptrdiff_t(from), values.begin() + std::ptrdiff_t(from + count)};
}

// Making the action already performs the cut in the sound and takes it back, so before the step
// the sound has its full 8000 samples but one entry in its history.
TEST_F(CropTest, SoundIsCutThroughItsOwnHistory) {
  const Samples values = Ramp(8000);
  Sound* sound = NewSound(values);
  SoundEvent* e = PlaySound(0, sound, 1000, 4000);
  auto action = std::make_unique<CropAction>(token, *arrangement);
  ASSERT_EQ(action->Entries().size(), 1u);
  EXPECT_EQ(sound->GetLength(), 8000);  // built and stepped back
  EXPECT_EQ(sound->History().Count(), 1);
  EXPECT_EQ(action->GetName(), L"Crop");
  Perform(std::move(action));
  EXPECT_EQ(sound->GetLength(), 4000);
  EXPECT_EQ(Read(*sound), Part(values, 1000, 4000));
  EXPECT_EQ(e->sourceOffset, 0);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Read(*sound), values);
  EXPECT_EQ(e->sourceOffset, 1000);
  ASSERT_TRUE(Redo());
  EXPECT_EQ(Read(*sound), Part(values, 1000, 4000));
}

// Once another step lies on top of the cut, the arrangement's undo can no longer take the cut
// back. It still succeeds, but must leave the offset at 0: with 1000 the event would start 1000
// samples into a sound that is already cut.
TEST_F(CropTest, AMovedSourceHistoryLeavesTheSourceAndTheOffsetAlone) {
  const Samples values = Ramp(8000);
  Sound* sound = NewSound(values);
  SoundEvent* e = PlaySound(0, sound, 1000, 4000);
  Perform(std::make_unique<CropAction>(token, *arrangement));
  PerformCompoundAction(*sound, token);  // the sound's history moves on past the cut
  ASSERT_TRUE(Undo());
  // The cut stays in the sound, so the event keeps playing it from its start.
  EXPECT_EQ(e->sourceOffset, 0);
  EXPECT_EQ(sound->GetLength(), 4000);
  ASSERT_TRUE(Redo());
  EXPECT_EQ(e->sourceOffset, 0);
  EXPECT_EQ(sound->GetLength(), 4000);
}

TEST_F(CropTest, TheCutIsRedoneAfterTheSourceHistoryStepsBackAndForth) {
  const Samples values = Ramp(8000);
  Sound* sound = NewSound(values);
  SoundEvent* e = PlaySound(0, sound, 1000, 4000);
  Perform(std::make_unique<CropAction>(token, *arrangement));
  ASSERT_TRUE(Undo());
  // Inside the sound's own history: the cut is redone and undone again, so
  // the history stands where the action left it, with a moved counter.
  ASSERT_TRUE(sound->History().Redo());
  ASSERT_TRUE(sound->History().Undo());
  // The redo has to go by the step at which the sound's history stands. If it went by the counter,
  // it would take the history for a changed one and skip the cut.
  ASSERT_TRUE(Redo());
  EXPECT_EQ(Read(*sound), Part(values, 1000, 4000));
  EXPECT_EQ(e->sourceOffset, 0);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Read(*sound), values);
  EXPECT_EQ(e->sourceOffset, 1000);
}

// The reverse of a cut that stays: here the cut is gone for good, so the redo leaves all 8000
// samples and must not set the offset to 0, or the event would play samples 0 to 3999.
TEST_F(CropTest, AnUndoneCutInTheSourceLeavesTheOffsetOnRedo) {
  const Samples values = Ramp(8000);
  Sound* sound = NewSound(values);
  SoundEvent* e = PlaySound(0, sound, 1000, 4000);
  Perform(std::make_unique<CropAction>(token, *arrangement));
  ASSERT_TRUE(Undo());
  PerformCompoundAction(*sound, token);  // drops the cut from the sound's history
  ASSERT_TRUE(Redo());
  EXPECT_EQ(Read(*sound), values);
  EXPECT_EQ(e->sourceOffset, 1000);  // still plays the stretch it played
}

// The event plays 100 to 200 of the source. The notes at 100 and 150 stay and move to 0 and 50;
// the one at 0 lies before the stretch and the one at 200 on its end, which is exclusive.
TEST_F(CropTest, SequenceIsCutToThePlayedStretch) {
  auto* source = NewChild<Sequence>();
  {
    EventEditScope scope(token, *source);
    scope.Begin();
    for (std::int64_t p : {0, 100, 150, 200}) {
      auto* n = CreateEventOf<NoteEvent>();
      n->position = p;
      n->length = 10;
      scope.Insert(n, nullptr);
    }
    scope.Commit();
  }
  SourceEvent* e = Seq(1000, 100, source, tracks[0], true);
  // Seq makes its event with offset 0, so the offset is set afterwards, before the action reads
  // it.
  e->sourceOffset = 100;
  Perform(std::make_unique<CropAction>(token, *arrangement));
  std::vector<std::int64_t> positions;
  for (Event* n = source->FirstEvent(); n != nullptr; n = source->NextEvent(n)) positions.push_back(n->position);
  EXPECT_EQ(positions, (std::vector<std::int64_t>{0, 50}));
  EXPECT_EQ(e->sourceOffset, 0);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(source->GetEventCount(), 4);
}

// Three reasons for no entry: the event already plays its whole sound, the sound has a second
// user, or the event has no source. The histories must stay empty too, so a source that is passed
// over gets no trial cut.
TEST_F(CropTest, NothingToCrop) {
  Sound* whole = NewSound(Ramp(3000));
  PlaySound(0, whole, 0, 3000);  // plays all of its private sound
  Sound* shared = NewSound(Ramp(3000));
  PlaySound(100000, shared, 500, 1000);
  // This unselected event is the second user; a cut would change what it plays.
  PlaySound(200000, shared, 500, 1000, false);
  Note(0, 10, true);
  auto action = std::make_unique<CropAction>(token, *arrangement);
  EXPECT_TRUE(action->Entries().empty());
  EXPECT_TRUE(whole->History().Empty());
  EXPECT_TRUE(shared->History().Empty());
}

}  // namespace
