// Aligning the grid to the cursor by the tempo: the new tempo, the cases
// that do nothing (never a tempo of 0), the edit cursor on the grid line
// and one undo step, with the stretch reaching each played sequence once.
#include "regions/format/tempo_alignment.h"

#include <gtest/gtest.h>

#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/undo_history.h"
#include "model/tracks/track.h"
#include "tests/support/model_fixtures.h"

namespace {

constexpr std::int64_t kBar = 65536;
constexpr int kQuarterGrid = 0x12;
constexpr std::uint32_t k120 = 1200000;

TEST(AlignedTempoValue, GivesTheTempoThatPutsTheGridLineWhereTheCursorWas) {
  const struct {
    std::int64_t event, cursor, line;
    std::uint32_t tempo, expected;
  } cases[] = {
      {0, 20000, 16384, k120, 983040},          // 16384 * 120 / 20000 = 98.304 bpm
      {0, 15000, 16384, k120, 1310720},         // the line after the cursor: faster
      {10000, 20000, 16384, k120, 766080},      // measured from the event
      {16384, 20000, 16384, k120, 0},           // the line on the event: no tempo
      {18000, 20000, 16384, k120, 0},           // the line before the event
      {20000, 20000, 32768, k120, 0},           // the cursor on the event
      {0, 20000, 16384, 0, 0},                  // no tempo to scale
      {0, 1, 1 << 20, 4000000000u, 0},          // beyond the 32-bit range
  };
  for (const auto& c : cases)
    EXPECT_EQ(AlignedTempoValue(c.event, c.tempo, c.cursor, c.line), c.expected) << c.event << " " << c.cursor;
}

class TempoAlignmentTest : public ::testing::Test {
 protected:
  TempoAlignmentTest() {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement.reset(new Arrangement(token));
    arrangement->SetEndPosition(token, 16 * kBar);
  }
  TempoEvent* AddTempo(std::int64_t position, std::uint32_t tempo, std::uint8_t numerator = 0) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* event = CreateEventOf<TempoEvent>();
    event->Set(position, numerator, numerator != 0 ? 4 : 0, tempo);
    Insert(token, *arrangement, event);
    return event;
  }
  static void Insert(LockToken& token, Sequence& object, Event* event) {
    EventEditScope scope(token, object);
    scope.Begin();
    scope.Insert(event, nullptr);
    scope.Commit();
  }
  bool Align(std::int64_t cursor, bool stretch = false) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    return AlignTempoToGrid(token, *arrangement, cursor, kQuarterGrid, stretch, L"Adjust");
  }
  int Steps() {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    return arrangement->History().Count();
  }
  void Undo() {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement->History().Undo();
  }

  tarvik_test::Owned<Arrangement> arrangement;
};

TEST_F(TempoAlignmentTest, TheTempoBeforeTheCursorChangesAndTheCursorGoesToTheLineInOneStep) {
  TempoEvent* tempo = AddTempo(0, k120, 4);
  arrangement->playPosition = 20000;
  ASSERT_TRUE(Align(20000));
  EXPECT_EQ(tempo->tempo, 983040u);
  EXPECT_EQ(tempo->numerator, 4);
  EXPECT_EQ(arrangement->playPosition.load(), 16384);
  EXPECT_EQ(Steps(), 1);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    EXPECT_EQ(arrangement->History().LastDone()->GetName(), L"Adjust");
  }
  Undo();
  EXPECT_EQ(tempo->tempo, k120);
}

TEST_F(TempoAlignmentTest, NothingIsDoneWithoutATempoBeforeTheCursorOrOffTheGrid) {
  // Only a signature before the cursor, and a tempo after it.
  AddTempo(0, 0, 3);
  AddTempo(kBar, k120);
  EXPECT_FALSE(Align(20000));
  // With a tempo: the cursor on a grid line, and a line before the event.
  AddTempo(18000, k120);
  EXPECT_FALSE(Align(16384 * 3));
  EXPECT_FALSE(Align(20000));
  EXPECT_EQ(Steps(), 0);
}

TEST_F(TempoAlignmentTest, TheStretchKeepsThePlacesUpToTheNextTempoAndReachesEachSequenceOnce) {
  Sequence* played = nullptr;
  NoteEvent* note = nullptr;
  SourceEvent* second = nullptr;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    played = new Sequence(token);
    played->AttachChild(token, *arrangement, nullptr);
    note = CreateEventOf<NoteEvent>();
    note->position = kBar / 2;
    note->note = 60;
    note->velocity = 100;
    Insert(token, *played, note);
    auto* track = new Track(token);
    arrangement->AddTrack(token, track, nullptr);
    // The sequence plays twice before the next tempo and once after it.
    for (const std::int64_t at : {0, 1, 6}) {
      auto* event = CreateEventOf<SourceEvent>();
      event->Set(at * kBar, kBar, 0, 1.0, played, track);
      Insert(token, *arrangement, event);
      if (at == 1) second = event;
    }
  }
  AddTempo(0, k120, 4);
  TempoEvent* next = AddTempo(4 * kBar, 1000000);
  ASSERT_TRUE(Align(20000, true));
  const double ratio = 983040.0 / k120;
  EXPECT_NEAR(static_cast<double>(note->position), kBar / 2 * ratio, 1.0) << "stretched once";
  EXPECT_NEAR(static_cast<double>(second->position), kBar * ratio, 1.0);
  EXPECT_NEAR(static_cast<double>(next->position), 4 * kBar * ratio, 1.0);
  EXPECT_EQ(Steps(), 1);
  Undo();
  EXPECT_EQ(note->position, kBar / 2);
  EXPECT_EQ(second->position, kBar);
  EXPECT_EQ(next->position, 4 * kBar);
}

}  // namespace
