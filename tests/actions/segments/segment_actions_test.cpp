#include <gtest/gtest.h>

#include "actions/segments/crop_segment_action.h"
#include "actions/segments/delete_segment_action.h"
#include "actions/segments/insert_blank_action.h"
#include "actions/segments/stretch_segment_action.h"
#include "tests/actions/action_fixture.h"

using namespace tarvik_test;

namespace {

using SegmentTest = ActionTest;

TEST_F(SegmentTest, DeleteSegmentCutsAndClosesTheGap) {
  struct Case {
    SpanList before;
    SpanList after;
  };
  const Case cases[] = {
      {{{5, 10}, {25, 1}}, {{5, 5}, {15, 1}}},  // ends inside: head kept; later event moves back
      {{{5, 25}}, {{5, 15}}},                   // spans the segment: shortened by its length
      {{{12, 20}}, {{10, 12}}},                 // starts inside, ends after: tail from the segment start
      {{{12, 4}, {2, 3}}, {{2, 3}}},            // inside: gone; one that ends before stays
      {{{20, 5}}, {{10, 5}}},                   // at the segment end: only moves back
  };
  for (const Case& c : cases) {
    for (auto [p, l] : c.before) Note(p, l);
    const std::vector<Event*> original = Events();
    Perform(std::make_unique<DeleteSegmentAction>(token, *arrangement, 10, 10));
    EXPECT_EQ(Spans(), c.after);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Events(), original);  // the records themselves, not copies
    ClearEvents();
    arrangement->History().Clear();
  }
}

TEST_F(SegmentTest, CutSequenceEventKeepsPlayingTheSameMaterial) {
  auto* source = NewChild<Sequence>();
  SourceEvent* e = Seq(0, 100, source, tracks[0]);
  auto* action = Perform(std::make_unique<CutSegmentAction>(token, *arrangement, 40, 20));
  EXPECT_EQ(action->GetName(), L"Cut segment");
  ASSERT_EQ(arrangement->GetEventCount(), 2);
  auto* head = static_cast<SourceEvent*>(Events()[0]);
  auto* tail = static_cast<SourceEvent*>(Events()[1]);
  EXPECT_EQ(std::make_pair(head->position, head->length), std::make_pair(std::int64_t{0}, std::int64_t{40}));
  EXPECT_EQ(std::make_pair(tail->position, tail->length), std::make_pair(std::int64_t{40}, std::int64_t{40}));
  EXPECT_EQ(tail->sourceOffset, 60);
  EXPECT_EQ(tail->Source(), source);
  EXPECT_EQ(source->GetUseCount(), 2);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Events(), (std::vector<Event*>{e}));
  EXPECT_EQ(e->Source(), source);
}

TEST_F(SegmentTest, CropBuildsOnlyTheDeletionsItNeeds) {
  Note(0, 10);
  Note(50, 10);
  Note(100, 10);
  struct Case {
    std::int64_t start, length;
    bool head, tail;
    SpanList after;
  };
  const Case cases[] = {
      {0, 60, false, true, {{0, 10}, {50, 10}}},
      {50, 60, true, false, {{0, 10}, {50, 10}}},
      {50, 10, true, true, {{0, 10}}},
  };
  for (const Case& c : cases) {
    auto* crop = Perform(std::make_unique<CropSegmentAction>(token, *arrangement, c.start, c.length));
    EXPECT_EQ(crop->Head() != nullptr, c.head);
    EXPECT_EQ(crop->Tail() != nullptr, c.tail);
    EXPECT_EQ(Spans(), c.after);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Spans(), (SpanList{{0, 10}, {50, 10}, {100, 10}}));
  }
}

TEST_F(SegmentTest, InsertBlankByKind) {
  Note(0, 100);
  Marker(0, 100);
  auto* source = NewChild<Sequence>();
  Seq(0, 100, source, tracks[0]);
  Note(200, 10);
  auto* action = Perform(std::make_unique<InsertBlankAction>(token, *arrangement, 40, 30));
  EXPECT_EQ(action->Replacements().size(), 3u);
  SpanList spans;
  for (Event* e : Events()) spans.push_back({e->position, e->length});
  // note unchanged, marker longer, Seq event split around the gap, later note moved on
  EXPECT_EQ(spans, (SpanList{{0, 100}, {0, 130}, {0, 40}, {70, 60}, {230, 10}}));
  EXPECT_EQ(static_cast<SourceEvent*>(Events()[3])->sourceOffset, 40);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Spans(), (SpanList{{0, 100}, {0, 100}, {0, 100}, {200, 10}}));
}

TEST_F(SegmentTest, StretchScalesInsideAndShiftsAfter) {
  Note(60, 1);
  Note(150, 1);
  Note(20, 100);
  Perform(std::make_unique<StretchSegmentAction>(token, *arrangement, 0, 100, 50));
  EXPECT_EQ(Spans(), (SpanList{{10, 60}, {30, 0}, {100, 1}}));  // ends scale too: 61 becomes 30
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Spans(), (SpanList{{20, 100}, {60, 1}, {150, 1}}));
  // An empty range has nothing inside to scale.
  Perform(std::make_unique<StretchSegmentAction>(token, *arrangement, 0, 0, 50));
  EXPECT_EQ(Spans(), (SpanList{{70, 100}, {110, 1}, {200, 1}}));
}

}  // namespace

// A hidden bounce track's last sound is fitted to the arrangement end when
// the end moves; the undo that moves the end back must not fit a sound the
// step never touched, nor keep a fit the redo made.
TEST_F(SegmentTest, UndoLeavesBounceSoundLengthsAsTheyWere) {
  Track& bounce = *tracks[1];
  auto* source = NewChild<TestSound>();
  SoundEvent* sound = SoundOn(0, 1024, source, &bounce);
  const std::int64_t frames = sound->sampleLength;
  Marker(8192);
  // Made a bounce track after the end was set: its sound is not fitted yet.
  bounce.bounceEnabled = bounce.laneHidden = bounce.hidden = true;
  struct Case {
    std::int64_t start, length;
  };
  const Case cases[] = {
      {7000, 2048},  // the end marker goes: the end comes down, then back up
      {1024, 2048},  // the end marker moves back, then forward again
  };
  for (const Case& c : cases) {
    Perform(std::make_unique<DeleteSegmentAction>(token, *arrangement, c.start, c.length));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(sound->length, 1024) << c.start;
    EXPECT_EQ(sound->sampleLength, frames) << c.start;
    arrangement->History().Clear();
  }
}
