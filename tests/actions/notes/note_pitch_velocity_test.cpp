/*
 * Pitches and velocities of selected notes are mirrored, reversed, shifted and adjusted, and each
 * change is checked again after undo. A helper lays the notes out on an even grid and returns them
 * in that order, so the results are read from the same pointers before and after each action.
 * Several cases run into the limits of the value ranges, where undo cannot work by applying the
 * opposite change. The velocity adjustment differs from the others in that it is performed first
 * and then computed repeatedly with new settings.
 */
#include <gtest/gtest.h>

#include "actions/notes/adjust_velocities_action.h"
#include "actions/notes/mirror_note_actions.h"
#include "actions/notes/note_value_actions.h"
#include "tests/actions/action_fixture.h"

using namespace tarvik_test;

namespace {

class NotePitchTest : public ActionTest {
 protected:
  // Notes land at 10, 20, 30 and so on, each 5 long and selected. The release velocity is half the
  // attack, rounded down, so the two can be told apart: an attack of 50 gets a release of 25.
  std::vector<NoteEvent*> Notes(std::initializer_list<std::pair<int, int>> pitchAndVelocity) {
    std::vector<NoteEvent*> notes;
    std::int64_t x = 0;
    for (auto [pitch, velocity] : pitchAndVelocity) {
      NoteEvent* n = Note(x += 10, 5, true, static_cast<std::uint8_t>(pitch));
      n->velocity = static_cast<std::uint8_t>(velocity);
      n->releaseVelocity = static_cast<std::uint8_t>(velocity / 2);
      notes.push_back(n);
    }
    return notes;
  }
  // The values come in the order of the list passed in, so a result shows what became of each
  // single note.
  static std::vector<int> Pitches(const std::vector<NoteEvent*>& notes) {
    std::vector<int> v;
    for (const NoteEvent* n : notes) v.push_back(n->note);
    return v;
  }
  static std::vector<int> Velocities(const std::vector<NoteEvent*>& notes) {
    std::vector<int> v;
    for (const NoteEvent* n : notes) v.push_back(n->velocity);
    return v;
  }
};

TEST_F(NotePitchTest, InvertingMirrorsAndTwiceRestores) {
  const auto notes = Notes({{60, 20}, {62, 50}, {64, 100}, {67, 50}});
  auto* invert = Perform(std::make_unique<InvertNotesAction>(token, *arrangement, true, true));
  EXPECT_EQ(invert->GetName(), L"Invert notes and velocities");
  // Pitches trade places by rank: 60 swaps with 67, and 62 with 64. Mirroring by distance would
  // turn 62 into 60 + 67 - 62 = 65, a pitch that was not in the selection.
  EXPECT_EQ(Pitches(notes), (std::vector<int>{67, 64, 62, 60}));
  // Velocities are mirrored by distance between the lowest and the highest: 20 + 100 - 50 = 70.
  EXPECT_EQ(Velocities(notes), (std::vector<int>{100, 70, 20, 70}));
  EXPECT_EQ(notes[0]->releaseVelocity, 50);  // releases 10..50 mirrored
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Pitches(notes), (std::vector<int>{60, 62, 64, 67}));
  EXPECT_EQ(Velocities(notes), (std::vector<int>{20, 50, 100, 50}));
  // The last two arguments choose pitches and velocities, and the name follows them without the
  // action being performed.
  EXPECT_EQ(InvertNotesAction(token, *arrangement, false, true).GetName(), L"Invert velocities");
}

TEST_F(NotePitchTest, ReversingPlaysTheSequenceBackwardsOnTheSameRhythm) {
  const auto notes = Notes({{60, 1}, {64, 2}, {67, 3}});
  auto* reverse = Perform(std::make_unique<ReverseNotesAction>(token, *arrangement, true, false));
  EXPECT_EQ(reverse->GetName(), L"Reverse notes");
  // The pitches move across the notes while the notes stay where they are, so positions, lengths
  // and velocities keep their order.
  EXPECT_EQ(Pitches(notes), (std::vector<int>{67, 64, 60}));
  EXPECT_EQ(Velocities(notes), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Spans(), (SpanList{{10, 5}, {20, 5}, {30, 5}}));
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Pitches(notes), (std::vector<int>{60, 64, 67}));
}

TEST_F(NotePitchTest, TransposeAndVelocityChangesClampAndUndo) {
  struct Case {
    const char* name;
    int pitch, velocity;
    int semitones, velocityDelta;
    int pitchAfter, velocityAfter;
  };
  // Pitch stops at 0 but attack velocity at 1: 5 - 12 gives 0, and 10 - 50 gives 1.
  const Case cases[] = {
      {"down to 0", 5, 10, -12, -50, 0, 1},
      {"up to 127", 120, 120, 12, 50, 127, 127},
      {"plain", 60, 64, 3, 8, 63, 72},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearEvents();
    const auto notes = Notes({{c.pitch, c.velocity}});
    Perform(std::make_unique<TransposeEventsAction>(token, *arrangement, c.semitones));
    Perform(std::make_unique<EditAttackVelocityAction>(token, *arrangement, c.velocityDelta));
    EXPECT_EQ(notes[0]->note, c.pitchAfter);
    EXPECT_EQ(notes[0]->velocity, c.velocityAfter);
    // Two actions need two undos. The old values must have been stored: adding 12 back to the
    // clamped pitch 0 would give 12 and not 5.
    ASSERT_TRUE(Undo());
    ASSERT_TRUE(Undo());
    EXPECT_EQ(notes[0]->note, c.pitch);
    EXPECT_EQ(notes[0]->velocity, c.velocity);
  }
}

TEST_F(NotePitchTest, AttackVelocityReportsWhetherItChangesAnything) {
  Notes({{60, 127}, {61, 127}});
  // Both notes are already at 127, so raising them by 8 clamps back to the same value and nothing
  // changes.
  EXPECT_FALSE(EditAttackVelocityAction(token, *arrangement, 8).Changes());
  EXPECT_TRUE(EditAttackVelocityAction(token, *arrangement, -8).Changes());
}

TEST_F(NotePitchTest, AdjustVelocitiesTargetsOffsetsAndRepeatsItsRandomValues) {
  const auto notes = Notes({{60, 50}, {61, 100}});
  auto* adjust = Perform(std::make_unique<AdjustVelocitiesAction>(token, *arrangement));
  VelocityAdjustment s;
  // Full compression pulls both notes onto the target, whatever their distance from it.
  s.targetVelocity = 64;
  s.compressVelocity = 100;
  adjust->Compute(token, *arrangement, s);
  EXPECT_EQ(Velocities(notes), (std::vector<int>{64, 64}));
  // Starting from fresh settings keeps the target and compression of the previous run out of this
  // one.
  s = {};
  s.offsetVelocity = -100;
  s.offsetRelease = -100;
  adjust->Compute(token, *arrangement, s);
  EXPECT_EQ(Velocities(notes), (std::vector<int>{1, 1}));
  // The release was 25 and may fall to 0, while the attack above stops at 1.
  EXPECT_EQ(notes[0]->releaseVelocity, 0);
  s = {};
  s.randomVelocity = 100;
  s.seed = 9;
  adjust->Compute(token, *arrangement, s);
  const std::vector<int> first = Velocities(notes);
  // An equal result needs two things: the seed restarts the random series, and each run starts
  // from the original velocities and not from the last result.
  adjust->Compute(token, *arrangement, s);
  EXPECT_EQ(Velocities(notes), first);
  // All the runs belong to one performed action, so a single undo goes back to the values before
  // the first of them.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Velocities(notes), (std::vector<int>{50, 100}));
  EXPECT_EQ(notes[1]->releaseVelocity, 50);
}

}  // namespace
