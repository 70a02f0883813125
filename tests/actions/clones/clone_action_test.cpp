/*
 * Checks how events get a source of their own, either by CloneAction on the selection or by
 * CopyEventsAction when it is asked for unique sources. The tests set up two events on one source,
 * since a source with a single user is not copied. They then compare the copy's content, the
 * event's offset and the parent links, and in the sound tests follow them through undo and redo.
 */
#include <gtest/gtest.h>

#include "actions/clones/clone_action.h"
#include "actions/events/copy_events_action.h"
#include "actions/events/move_events_action.h"
#include "tests/actions/sound_action_fixture.h"
#include "tests/support/curve_builders.h"

using namespace tarvik_test;

namespace {

using CloneTest = SoundActionTest;

// The count elements starting at from; from + count must not pass the end of values.
SoundActionTest::Samples Slice(const SoundActionTest::Samples& values, std::size_t from, std::size_t count) {
  return SoundActionTest::Samples(values.begin() + std::ptrdiff_t(from), values.begin() + std::ptrdiff_t(from + count));
}

// The event plays samples 1000 to 4999 of 8000, so the cropped copy holds those 4000 and the
// event's offset drops to 0. Source and offset have to change together in each direction, or the
// event would play another stretch.
TEST_F(CloneTest, CroppedCopyOfASharedSound) {
  const Samples values = Ramp(8000);
  Sound* shared = NewSound(values, L"take");
  SoundEvent* event = PlaySound(0, shared, 1000, 4000);
  // Not selected, but its use of the sound is what makes the sound shared. It must keep the
  // original throughout.
  SoundEvent* other = PlaySound(500000, shared, 0, 8000, false);
  auto action = CloneAction::FromSelection(token, *arrangement, true);
  ASSERT_EQ(action->Entries().size(), 1u);
  EXPECT_EQ(shared->GetParent(), arrangement);  // nothing changes before the step
  EXPECT_EQ(event->Source(), shared);
  Perform(std::move(action));

  // Taken after the step, because the event's source is still the shared sound until then. The
  // pointer stays usable after the undo, as the action keeps the copy for a redo.
  auto* copy = static_cast<Sound*>(event->Source());
  ASSERT_NE(copy, shared);
  EXPECT_EQ(copy->GetParent(), arrangement);
  EXPECT_EQ(copy->GetLength(), 4000);
  EXPECT_EQ(Read(*copy), Slice(values, 1000, 4000));
  EXPECT_EQ(copy->GetName(), L"take.1");
  EXPECT_TRUE(copy->GetFilePath().empty());
  EXPECT_EQ(event->sourceOffset, 0);
  EXPECT_EQ(other->Source(), shared);

  ASSERT_TRUE(Undo());
  EXPECT_EQ(event->Source(), shared);
  EXPECT_EQ(event->sourceOffset, 1000);
  EXPECT_EQ(copy->GetParent(), nullptr);  // out of the tree, kept by the action
  ASSERT_TRUE(Redo());
  EXPECT_EQ(event->Source(), copy);  // the same copy comes back
  EXPECT_EQ(copy->GetParent(), arrangement);
  EXPECT_EQ(event->sourceOffset, 0);
}

// Three selected events give one entry: the source of the first has no other user, the note has no
// source, and only a plays a sequence that b uses too.
TEST_F(CloneTest, OnlySharedSourcesOfTheSelectionAreCopied) {
  auto* alone = NewChild<Sequence>();
  auto* shared = NewChild<Sequence>();
  shared->SetName(token, L"riff");
  Seq(0, 100, alone, tracks[0], true);
  SourceEvent* a = Seq(200, 100, shared, tracks[0], true);
  SourceEvent* b = Seq(400, 100, shared, tracks[1], false);
  Note(10, 10, true);
  auto action = CloneAction::FromSelection(token, *arrangement, false);
  ASSERT_EQ(action->Entries().size(), 1u);
  EXPECT_EQ(action->Entries()[0].event, a);
  Perform(std::move(action));
  EXPECT_NE(a->Source(), shared);
  EXPECT_EQ(a->Source()->GetName(), L"riff.1");
  EXPECT_EQ(b->Source(), shared);

  // With a deselected, the selection is left with the event on alone and the note, and neither
  // gives an entry.
  Select(a, false);
  auto none = CloneAction::FromSelection(token, *arrangement, false);  // a sequence of one event each
  EXPECT_TRUE(none->Entries().empty());
}

// The event plays 0 to 150, which ends inside the segment from 100 to 200. A step holds its value,
// so the point at 200 can go; a linear or curved segment needs its end point, or its shape up to
// 150 would change.
TEST_F(CloneTest, CroppedCurveCopyKeepsAShapedSegmentWhole) {
  struct Case {
    std::uint8_t shape;
    std::vector<std::int64_t> points;  // positions left in the copy
  };
  const Case cases[] = {{kStep, {0, 100}}, {kLinear, {0, 100, 200}}, {kCurve, {0, 100, 200}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.shape));
    Sequence* curve = MakeCurveSequence(token, *arrangement);
    AddPoints(token, *curve, {{0, 1u << 30, c.shape}, {100, 1u << 29, c.shape}, {200, 1u << 28, c.shape}, {300, 0}});
    SourceEvent* e = Seq(1000, 150, curve, tracks[0], true);
    // A second user, so that the curve counts as shared and gets copied.
    Seq(5000, 400, curve, tracks[1]);
    Perform(CloneAction::FromSelection(token, *arrangement, true));
    const auto* copy = static_cast<const Sequence*>(e->Source());
    ASSERT_NE(copy, curve);
    std::vector<std::int64_t> points;
    for (Event* p = copy->FirstEvent(); p != nullptr; p = copy->NextEvent(p))
      if (p->Kind() == EventKind::Point) points.push_back(p->position);
    EXPECT_EQ(points, c.points);
    EXPECT_TRUE(const_cast<Sequence*>(copy)->History().Empty());  // no history of its making
    // Each case starts with an empty list and history, so only its own two events use its curve.
    ClearEvents();
    arrangement->History().Clear();
  }
}

// Each case copies a note and a sound event by 1000 and changes at most one more thing: the pitch
// by 12, the track by 1, or the source. The originals must keep their pitch and source in all of
// them.
TEST_F(CloneTest, CopyEventsByModeWithAndWithoutUniqueSources) {
  Sound* shared = NewSound(Ramp(6000));
  struct Case {
    const char* name;
    std::int32_t mode;
    std::int32_t vertical;
    bool unique;
  };
  const Case cases[] = {
      {"time", move_mode::kTime, 0, false},
      {"time and note", move_mode::kTimeAndNote, 12, false},
      {"time and track", move_mode::kTimeAndTrack, 1, false},
      {"unique sources", move_mode::kTime, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NoteEvent* note = Note(0, 10, true, 60);
    SoundEvent* sound = PlaySound(100, shared, 2000, 3000, true, tracks[0]);
    auto* action = Perform(std::make_unique<CopyEventsAction>(token, *arrangement, c.mode, 1000, c.vertical, c.unique));
    EXPECT_EQ(action->GetName(), L"Copy events");
    ASSERT_EQ(action->Copies().size(), 2u);
    // Copies come in the order of the originals, the note at 0 before the sound at 100, which is
    // what makes these casts right.
    auto* noteCopy = static_cast<NoteEvent*>(action->Copies()[0]);
    auto* soundCopy = static_cast<SoundEvent*>(action->Copies()[1]);
    EXPECT_EQ(arrangement->GetEventCount(), 4);
    EXPECT_EQ(noteCopy->position, 1000);
    EXPECT_EQ(noteCopy->note, c.mode == move_mode::kTimeAndNote ? 72 : 60);
    EXPECT_EQ(soundCopy->GetTrack(), c.mode == move_mode::kTimeAndTrack ? tracks[1] : tracks[0]);
    EXPECT_EQ(note->note, 60);
    EXPECT_EQ(sound->Source(), shared);
    // The clone step exists only when unique sources were asked for.
    EXPECT_EQ(action->CloneStep() != nullptr, c.unique);
    if (c.unique) {
      auto* own = static_cast<Sound*>(soundCopy->Source());
      ASSERT_NE(own, shared);
      // The copied event played 3000 samples from offset 2000, so its own sound holds just those
      // and starts at 0. Without the clone step the copy keeps the shared source and the offset
      // 2000.
      EXPECT_EQ(own->GetLength(), 3000);
      EXPECT_EQ(soundCopy->sourceOffset, 0);
      EXPECT_EQ(Read(*own), Slice(Ramp(6000), 2000, 3000));
    } else {
      EXPECT_EQ(soundCopy->Source(), shared);
      EXPECT_EQ(soundCopy->sourceOffset, 2000);
    }
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Events(), (std::vector<Event*>{note, sound}));
    // The one child left is the shared sound.
    EXPECT_EQ(arrangement->GetChildCount(), 1);  // a private copy leaves with its event
    ASSERT_TRUE(Redo());
    EXPECT_EQ(arrangement->GetEventCount(), 4);
    arrangement->History().Clear();
    ClearEvents();
  }
}

}  // namespace
