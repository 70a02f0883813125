/*
 * Checks sizing and splitting of sound and sequence events, with exact undo and redo. The
 * fixture's arrangement and sound both run at 44.1 kHz, so positions and source frames can be
 * compared directly. Each test places clips, performs an action through the history and compares
 * fields, spans and the order of the record pointers. The last test relies on sanitizers to watch
 * who frees the right part of a split.
 */
#include <gtest/gtest.h>

#include "actions/sizing/size_source_event_actions.h"
#include "actions/sizing/split_events_action.h"
#include "model/tracks/track.h"
#include "tests/actions/sizing/sizing_fixture.h"

namespace tarvik_test {
namespace {

using SizingTest = SampleArrangementTest;

// Position, length and offset are the values the clip is sized to; followsSound tells whether it
// starts with its length given in frames.
struct SizeCase {
  const char* name;
  std::int64_t position, length, offset;
  bool followsSound;
};

// A clip at 1000 (4000 frames from offset 0) sits between two events at
// 1000 and 1500 on another track; order among equal positions must survive
// every undo.
TEST_F(SizingTest, SizingASoundEventFromEitherEdgeUndoesExactly) {
  // The clip starts out as 1000, 4000, 200. Moving the left edge keeps the end at 5000 and shifts
  // the offset along: inward to 1500 gives length 3500 and offset 700, outward to 800 gives 4200
  // and 0.
  const SizeCase cases[] = {
      {"right edge shorter", 1000, 2000, 200, false},
      {"right edge, length in frames", 1000, 6000, 200, true},
      {"left edge inward", 1500, 3500, 700, false},
      {"new offset only", 1000, 4000, 900, true},
      {"left edge outward, length in frames", 800, 4200, 0, true},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearEvents();
    SoundEvent* clip = Clip(1000, 4000, 200, tracks[0], false, c.followsSound);
    SoundEvent* same = Clip(1000, 100, 0, tracks[1]);
    Clip(1500, 100, 0, tracks[1]);
    const SoundState before = SoundState::Of(*clip);
    const std::vector<Event*> order = Events();
    ASSERT_EQ(order.front(), clip);
    const std::int64_t offset = c.offset;
    Perform(std::make_unique<SizeSoundEventAction>(clip, c.position, c.length, offset));
    EXPECT_EQ(clip->position, c.position);
    EXPECT_EQ(clip->length, c.length);
    EXPECT_EQ(clip->sourceOffset, offset);
    // Sizing gives the length in positions, so the flag has to go even when the clip started with
    // it.
    EXPECT_EQ(clip->flags & event_flags::kFollowsSound, 0);
    EXPECT_EQ(clip->sampleLength, c.length);  // derived from the new length
    // Checked for an unchanged position only, since at 1500 the clip has to move behind the event
    // at 1000.
    if (c.position == 1000) EXPECT_EQ(Events(), order);  // kept its place
    ASSERT_TRUE(Undo());
    EXPECT_TRUE(SoundState::Of(*clip) == before);
    EXPECT_EQ(Events(), order);
    ASSERT_TRUE(Redo());
    EXPECT_EQ(clip->position, c.position);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Events(), order);
    // Also follows the link from the clip to its neighbour, not just the list as a whole.
    EXPECT_EQ(arrangement->NextEvent(clip), same);
  }
}

TEST_F(SizingTest, SizingASequenceEventSetsTheStretchFlagWithTheFactor) {
  auto* nested = NewChild<Sequence>();
  SourceEvent* first = Seq(0, 960, nested, tracks[0]);
  SourceEvent* second = Seq(0, 480, nested, tracks[1]);
  Perform(std::make_unique<SizeSequenceEventAction>(first, 0, 1920, 0, 2.0));
  EXPECT_EQ(first->length, 1920);
  EXPECT_NE(first->flags & event_flags::kStretched, 0);
  // Moves the left edge in by 100, which puts the event behind the second one at 0 and so changes
  // the order that undo must restore.
  Perform(std::make_unique<SizeSequenceEventAction>(first, 100, 1820, 100, 2.0));
  EXPECT_EQ(Events(), (std::vector<Event*>{second, first}));
  // The first undo takes back the move, the second the stretch with its flag.
  ASSERT_TRUE(Undo());
  ASSERT_TRUE(Undo());
  EXPECT_EQ(first->length, 960);
  EXPECT_EQ(first->sourceOffset, 0);
  EXPECT_EQ(first->stretch, 1.0);
  EXPECT_EQ(first->flags & event_flags::kStretched, 0);
  EXPECT_EQ(Events(), (std::vector<Event*>{first, second}));
}

TEST_F(SizingTest, SplittingASoundEventMovesItsFadeOutToTheRightPart) {
  for (bool followsSound : {false, true}) {
    SCOPED_TRACE(followsSound ? "length in frames" : "length in positions");
    ClearEvents();
    // Runs from 1000 to 5000 with offset 300. Split at 2500, the left part keeps 1500, and the
    // right part gets 2500 and offset 300 + 1500 = 1800.
    SoundEvent* clip = Clip(1000, 4000, 300, tracks[0], false, followsSound);
    SoundEvent* same = Clip(1000, 100, 0, tracks[1]);  // equal position: the order must hold
    clip->fadeIn = 500;
    clip->fadeOut = 700;
    clip->gain = -600;
    const SoundState before = SoundState::Of(*clip);
    auto* split = Perform(std::make_unique<SplitEventAction>(token, *arrangement, clip, 2500));
    auto* right = static_cast<SoundEvent*>(split->RightPart());
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(Events(), (std::vector<Event*>{clip, same, right}));
    EXPECT_EQ(tracks[0]->events.First(), clip);
    EXPECT_EQ(clip->length, 1500);
    EXPECT_EQ(right->length, 2500);
    EXPECT_EQ(clip->fadeIn, 500);
    EXPECT_EQ(clip->fadeOut, 0);
    // The left part loses the flag because its length is now set by the split position, while the
    // right part keeps whatever the clip had.
    EXPECT_EQ(clip->flags & event_flags::kFollowsSound, 0);
    EXPECT_EQ(clip->sampleLength, 1500);
    EXPECT_EQ(right->sourceOffset, 1800);
    EXPECT_EQ(right->fadeIn, 0);
    EXPECT_EQ(right->fadeOut, 700);
    EXPECT_EQ(right->gain, -600);
    EXPECT_EQ(right->sampleLength, 2500);
    EXPECT_EQ((right->flags & event_flags::kFollowsSound) != 0, followsSound);
    EXPECT_EQ(right->Source(), sound);
    ASSERT_TRUE(Undo());
    EXPECT_TRUE(SoundState::Of(*clip) == before);
    EXPECT_EQ(Events(), (std::vector<Event*>{clip, same}));
    ASSERT_TRUE(Redo());
    // Compares pointers, so redo must put back the same right part and not build a new one.
    EXPECT_EQ(Events(), (std::vector<Event*>{clip, same, right}));
  }
}

// x is the split position and parts the number of events it should cut, each giving one right
// part.
struct SplitCase {
  const char* name;
  std::int64_t x;
  std::size_t parts;
};

TEST_F(SizingTest, SplitEventsCutsTheSelectedSourceEventsOverThePosition) {
  // The selected clip covers 1000 to 2000 and the Seq event 1100 to 2600. A position on an edge
  // does not count as inside, so 2000 cuts the Seq event alone and 1000 cuts nothing.
  const SplitCase cases[] = {
      {"at the first start", 1000, 0}, {"inside both", 1200, 2}, {"at the first end", 2000, 1},
      {"before every event", 10, 0},   {"after the ends", 9000, 0},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearEvents();
    auto* nested = NewChild<Sequence>();
    SoundEvent* clip = Clip(1000, 1000, 0, tracks[0], true);
    Seq(1100, 1500, nested, tracks[1], true);
    Note(1100, 2000, true);  // notes have their own split
    Clip(1150, 1000, 0, tracks[2]);  // not selected
    const SpanList before = Spans();
    auto split = std::make_unique<SplitEventsAction>(token, *arrangement, c.x);
    // The count is known before the action is performed.
    EXPECT_EQ(split->Count(), c.parts);
    SplitEventsAction* done = Perform(std::move(split));
    EXPECT_EQ(arrangement->GetEventCount(), static_cast<std::int32_t>(4 + c.parts));
    // Replaces the selection, so the left parts and the note end up unselected, and with no parts
    // nothing stays selected.
    done->SelectRightParts(token, *arrangement);
    EXPECT_EQ(arrangement->GetSelectedEventCount(), static_cast<std::int32_t>(c.parts));
    EXPECT_FALSE(clip->IsSelected());
    // A single undo is enough, as selecting the right parts added no step to the history.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Spans(), before);
  }
}

// Split actions own their right parts while not done: one never performed,
// one undone and then dropped by a new push, one done and dropped with the
// history; the sanitizers report any leak or double free.
TEST_F(SizingTest, RightPartsAreFreedOnceInEveryState) {
  SoundEvent* clip = Clip(0, 1000);
  { SplitEventAction unused(token, *arrangement, clip, 500); }
  Perform(std::make_unique<SplitEventAction>(token, *arrangement, clip, 500));
  ASSERT_TRUE(Undo());
  Perform(std::make_unique<SizeSoundEventAction>(clip, 0, 800, 0));  // drops the undone split
  EXPECT_EQ(arrangement->GetEventCount(), 1);
  // Left done at the end of the test, so here the right part is in the arrangement when everything
  // is torn down.
  Perform(std::make_unique<SplitEventAction>(token, *arrangement, clip, 400));
  EXPECT_EQ(arrangement->GetEventCount(), 2);
}

}  // namespace
}  // namespace tarvik_test
