// Sequence events: nested sequences play their notes at the parent's
// times (stretched, offset), a sequence never plays itself, and a loop jump
// re-chases what sounds at the loop start.

#include <gtest/gtest.h>

#include "actions/compound_action.h"
#include "actions/linked_undo_action.h"
#include "tests/engine/playback/test_clock.h"
#include "tests/engine/players/player_rig.h"
#include "tests/support/event_edits.h"

using namespace tarvik_test;

namespace {


class SequencePlayerTest : public PlayerRig {
 protected:
  SequencePlayerTest() { arrangement->SetTickBased(token, true); }

  // A sequence of notes (of 100 ticks) at the positions.
  Sequence* Notes(std::initializer_list<std::int64_t> positions) {
    auto* sequence = new Sequence(token);
    sequence->AttachChild(token, *project, nullptr);
    Insert(*sequence, [&](EventEditScope& scope) {
      for (std::int64_t at : positions) {
        auto* note = CreateEventOf<NoteEvent>();
        note->position = at;
        note->length = 100;
        note->note = std::uint8_t(at / 1024 % 100);
        scope.Insert(note, nullptr);
      }
    });
    return sequence;
  }
  SourceEvent* PlaceSequence(Sequence& owner, Track* on, std::int64_t at, std::int64_t length, DatabaseObject* source,
                             std::int64_t offset = 0, double stretch = 1.0) {
    auto* e = CreateEventOf<SourceEvent>();
    e->Set(at, length, offset, stretch, source, on);
    Insert(owner, [&](EventEditScope& scope) { scope.Insert(e, nullptr); });
    return e;
  }
  template <class Fill>
  void Insert(Sequence& owner, Fill fill) {
    EditEvents(token, owner, fill);
  }
  std::vector<std::int64_t> NoteTimes(const RenderCore&, const std::vector<RoutedRenderCore::Sent>& notes) {
    std::vector<std::int64_t> times;
    for (const auto& n : notes) times.push_back(n.time);
    return times;
  }
};

TEST_F(SequencePlayerTest, NestedSequencesPlayTheirNotesAtTheParentsTimes) {
  Sequence* inner = Notes({0, 8192, 16384, 40000});
  PlaceSequence(*arrangement, track, 32768, 32768, inner);                   // plays 0, 8192, 16384
  PlaceSequence(*arrangement, track, 98304, 32768, inner, 8192);             // from its offset: 8192, 16384, 40000
  PlaceSequence(*arrangement, track, 163840, 65536, inner, 0, 2.0);          // twice as long
  PlayArrangement();
  core.RenderBlock(token, RigTickTime(262144), nullptr);
  const std::vector<std::int64_t> expected = {
      RigTickTime(32768),  RigTickTime(40960),  RigTickTime(49152),   // the first event
      RigTickTime(98304),  RigTickTime(106496), RigTickTime(130112),  // from 8192 on
      RigTickTime(163840), RigTickTime(180224), RigTickTime(196608),  // stretched
  };
  const std::vector<std::int64_t> times = NoteTimes(core, core.notes);
  ASSERT_EQ(times.size(), expected.size());
  for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(double(times[i]), double(expected[i]), 1.0) << i;
}

TEST_F(SequencePlayerTest, ASequenceNeverPlaysItselfButItsOtherEventsPlay) {
  // The played arrangement holds an arrangement that holds the played one
  // again, next to a sequence of notes.
  auto* nested = new Arrangement(token);
  nested->AttachChild(token, *project, nullptr);
  auto* nestedTrack = new Track(token);
  nested->AddTrack(token, nestedTrack, nullptr);
  PlaceSequence(*nested, nestedTrack, 0, 65536, arrangement);
  PlaceSequence(*nested, nestedTrack, 0, 65536, Notes({1024}));
  PlaceSequence(*arrangement, track, 16384, 65536, nested);
  PlaceSequence(*arrangement, track, 16384, 65536, arrangement);  // itself, directly
  PlayArrangement();
  core.RenderBlock(token, RigTickTime(65536), nullptr);
  int arrangementPlayers = 0;
  for (EventPlayer* p = core.ActivePlayers().First(); p != nullptr; p = core.ActivePlayers().Next(p))
    arrangementPlayers += p->kind == EventPlayer::kArrangementPlayer ? 1 : 0;
  EXPECT_EQ(arrangementPlayers, 2);  // the played one and the nested one, nothing recursive
  ASSERT_EQ(core.notes.size(), 1u);
  EXPECT_NEAR(double(core.notes[0].time), double(RigTickTime(16384 + 1024)), 1.0);
}

// A recorded step that counts its redos and undos.
class CountedRecordingStep : public EditAction {
 public:
  explicit CountedRecordingStep(int& done) : done_(done) {}
  bool DoRedo(LockToken&, Sequence&) override {
    ++done_;
    return true;
  }
  bool DoUndo(LockToken&, Sequence&) override {
    --done_;
    return true;
  }

 private:
  int& done_;
};

TEST_F(SequencePlayerTest, ARecordingPassIsOneStepOfTheObjectLinkedIntoTheParentsPass) {
  Sequence* inner = Notes({0});
  PlaceSequence(*arrangement, track, 0, 65536, inner);
  PlayArrangement();
  core.RenderBlock(token, 1000, nullptr);
  TimedPlayer* child = nullptr;
  for (EventPlayer* p = core.ActivePlayers().First(); p != nullptr; p = core.ActivePlayers().Next(p))
    if (p->kind == EventPlayer::kSequencePlayer) child = static_cast<TimedPlayer*>(p);
  ASSERT_NE(child, nullptr);
  int done = 0;
  child->AppendRecordedAction(token, new CountedRecordingStep(done));
  child->AppendRecordedAction(token, new CountedRecordingStep(done));
  EXPECT_EQ(done, 2);
  // One compound in the sequence holds both steps, and the arrangement's
  // pass holds a link to it.
  ASSERT_EQ(inner->History().Count(), 1);
  auto* pass = dynamic_cast<CompoundAction*>(inner->History().Last());
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(pass->Count(), 2u);
  EXPECT_EQ(pass->GetName().rfind(L"Recording started at ", 0), 0u);
  auto* parentPass = dynamic_cast<CompoundAction*>(arrangement->History().Last());
  ASSERT_NE(parentPass, nullptr);
  ASSERT_EQ(parentPass->Count(), 1u);
  EXPECT_NE(dynamic_cast<LinkedUndoAction*>(parentPass->At(0)), nullptr);
  // Undoing the arrangement's pass undoes the nested one with it.
  core.StopAllPlayers(token);
  EXPECT_TRUE(Undo());
  EXPECT_EQ(done, 0);
}

// Loops jump only in the real-time core; this one has no audio engine and
// follows a clock set by hand.
TEST(SequencePlayerLoop, ALoopJumpRestartsFromTheLoopStartAndChasesWhatSoundsThere) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Owned<Project> project{new Project};
  auto* arrangement = new Arrangement(token);
  arrangement->AttachChild(token, *project, nullptr);
  auto* track = new Track(token);
  arrangement->AddTrack(token, track, nullptr);
  auto* notes = new Sequence(token);
  notes->AttachChild(token, *project, nullptr);
  {
    EventEditScope scope(token, *notes);
    scope.Begin();
    for (std::int64_t at : {0, 24576}) {
      auto* note = CreateEventOf<NoteEvent>();
      note->position = at;
      note->length = 100;
      scope.Insert(note, nullptr);
    }
    scope.Commit();
  }
  {
    auto* e = CreateEventOf<SourceEvent>();
    e->Set(0, 32768, 0, 1.0, notes, track);  // sounds across the loop start
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(e, nullptr);
    scope.Commit();
  }
  arrangement->SetLoopRange(token, 16384, 65536);
  arrangement->SetLoopEnabled(token, true);
  gClockMs = 0;
  RoutedRenderCore core(&TestClock);
  auto* player = static_cast<TimedPlayer*>(core.CreatePlayer(EventPlayer::kArrangementPlayer));
  player->StartTopLevel(token, arrangement, nullptr, 0, 0);
  core.RenderBlock(token, 4600000, nullptr);
  // One pass from 0, then each loop pass (1.5 s) from the loop start, where
  // the sequence event is chased and its second note plays again.
  const std::vector<std::int64_t> expected = {0, RigTickTime(24576), 2000000 + RigTickTime(8192), 3500000 + RigTickTime(8192)};
  ASSERT_EQ(core.notes.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(double(core.notes[i].time), double(expected[i]), 2.0) << i;
  core.StopAllPlayers(token);
}

}  // namespace
