#include <gtest/gtest.h>

#include "actions/events/bundle_events_action.h"
#include "actions/events/move_events_action.h"
#include "actions/events/mute_events_action.h"
#include "actions/events/scale_events_action.h"
#include "actions/events/size_event_action.h"
#include "tests/actions/action_fixture.h"

using namespace tarvik_test;

namespace {

using EventEditTest = ActionTest;

TEST_F(EventEditTest, SizeInPlaceOrMoved) {
  NoteEvent* a = Note(10, 5);
  NoteEvent* b = Note(10, 5);
  Perform(std::make_unique<SizeEventAction>(a, 10, 100));
  EXPECT_EQ(Events(), (std::vector<Event*>{a, b}));  // kept its place
  EXPECT_EQ(arrangement->GetEndPosition(), 110);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(arrangement->GetEndPosition(), 15);
  Perform(std::make_unique<SizeEventAction>(a, 50, 5));
  EXPECT_EQ(Events(), (std::vector<Event*>{b, a}));
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Events(), (std::vector<Event*>{a, b}));
}

TEST_F(EventEditTest, BundleTakesTheSmallestFreeNumber) {
  struct Case {
    std::vector<std::int32_t> used;
    std::int32_t expected;
  };
  std::vector<std::int32_t> oneToThirtyTwo;
  for (int i = 1; i <= 32; ++i) oneToThirtyTwo.push_back(i);
  for (const Case& c : {Case{oneToThirtyTwo, 33}, Case{{1, 2, 4}, 3}, Case{{}, 1}}) {
    ClearEvents();
    for (std::int32_t n : c.used) Note(n, 1)->bundle = n;
    NoteEvent* selected = Note(100, 1, true);
    auto* action = Perform(std::make_unique<BundleEventsAction>(token, *arrangement));
    EXPECT_EQ(action->NewBundle(), c.expected);
    EXPECT_EQ(selected->bundle, c.expected);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(selected->bundle, 0);
  }
}

TEST_F(EventEditTest, UnbundleRestoresEveryNumber) {
  NoteEvent* a = Note(0, 1, true);
  NoteEvent* b = Note(1, 1, true);
  a->bundle = 7;
  auto* action = Perform(std::make_unique<UnbundleEventsAction>(token, *arrangement));
  EXPECT_EQ(action->Entries().size(), 2u);  // the one without bundle too
  EXPECT_EQ(a->bundle, 0);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(a->bundle, 7);
  EXPECT_EQ(b->bundle, 0);
}

TEST_F(EventEditTest, MuteRecordsOnlyWhatChanges) {
  NoteEvent* muted = Note(0, 1, true);
  muted->flags |= event_flags::kMuted;
  NoteEvent* open = Note(1, 1, true);
  MarkerEvent* marker = Marker(2);
  Select(marker);
  auto* action = Perform(std::make_unique<MuteEventsAction>(token, *arrangement));
  EXPECT_EQ(action->Events(), (std::vector<Event*>{open}));
  EXPECT_TRUE(open->IsMuted());
  ASSERT_TRUE(Undo());
  EXPECT_FALSE(open->IsMuted());
  EXPECT_TRUE(muted->IsMuted());
  auto* unmute = Perform(std::make_unique<UnmuteEventsAction>(token, *arrangement));
  EXPECT_EQ(unmute->Events(), (std::vector<Event*>{muted}));
  EXPECT_FALSE(muted->IsMuted());
}

TEST_F(EventEditTest, MoveByMode) {
  NoteEvent* note = Note(100, 10, true, 60);
  auto* source = NewChild<Sequence>();
  SourceEvent* onFirst = Seq(100, 10, source, tracks[0], true);
  SourceEvent* onLast = Seq(100, 10, source, tracks[2], true);
  Perform(std::make_unique<MoveEventsAction>(token, *arrangement, move_mode::kTimeAndNote, 50, 12));
  EXPECT_EQ(note->note, 72);
  EXPECT_EQ(note->position, 150);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(note->note, 60);
  // Up by one track: the first has no track above and stays, but moves in time.
  Perform(std::make_unique<MoveEventsAction>(token, *arrangement, move_mode::kTimeAndTrack, -50, -1));
  EXPECT_EQ(onFirst->track, tracks[0]);
  EXPECT_EQ(onLast->track, tracks[1]);
  EXPECT_EQ(onFirst->position, 50);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(onLast->track, tracks[2]);
  EXPECT_EQ(Events(), (std::vector<Event*>{note, onFirst, onLast}));
}

TEST_F(EventEditTest, StraightCurveKeepsMostVelocities) {
  const TransferPoint straight[] = {{0, 0}, {1000, 1000}};
  const TransferTable table = BuildTransferTable(straight);
  struct Case {
    std::uint8_t in, out;
  };
  for (const Case& c : {Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{16, 15}, Case{64, 64}, Case{127, 127}})
    EXPECT_EQ(ScaleVelocity(table, c.in), c.out) << int(c.in);
  EXPECT_EQ(ScalePointValue(table, 0x80000000u), 0x80000000u);
  EXPECT_EQ(ScalePointValue(table, 0), 0u);
  // Breakpoints sharing an x and an empty curve divide by nothing.
  const TransferPoint step[] = {{0, 0}, {500, 0}, {500, 1000}, {1000, 1000}};
  EXPECT_EQ(BuildTransferTable(step)[499], 0);
  EXPECT_EQ(BuildTransferTable(step)[500], 1000);
  EXPECT_EQ(BuildTransferTable({})[1000], 0);
}

TEST_F(EventEditTest, ScaleSelectedVelocitiesAndUndo) {
  NoteEvent* note = Note(0, 1, true);
  note->velocity = 100;
  const TransferPoint half[] = {{0, 0}, {1000, 500}};
  auto* action = Perform(std::make_unique<ScaleEventsAction>(token, *arrangement, half));
  EXPECT_EQ(action->GetName(), L"Scale events");
  EXPECT_EQ(note->velocity, 50);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(note->velocity, 100);
}

}  // namespace
