/*
 * Strokes of a velocity pen are drawn over notes to check which velocities they leave behind. Each
 * action is performed before the pen moves, and later Draw calls on that same action change the
 * notes at once, so a whole stroke is one undo step. Two value functions that turn a pixel height
 * into a pen value are checked on their own.
 */
#include "actions/notes/draw_velocity_action.h"

#include <gtest/gtest.h>

#include "tests/actions/action_fixture.h"

using namespace tarvik_test;

namespace {

class VelocityPenTest : public ActionTest {
 protected:
  // Attack and release start out equal, so one starting value serves a case whichever of the two
  // the pen writes.
  NoteEvent* At(std::int64_t position, std::int64_t length, int velocity, bool selected = false) {
    NoteEvent* n = Note(position, length, selected);
    n->velocity = static_cast<std::uint8_t>(velocity);
    n->releaseVelocity = static_cast<std::uint8_t>(velocity);
    return n;
  }
  DrawVelocityAction* Pen(bool attack = true, bool selectedOnly = false, bool relative = false) {
    return Perform(std::make_unique<DrawVelocityAction>(attack, selectedOnly, relative));
  }
};

TEST_F(VelocityPenTest, AStrokeInterpolatesBetweenPenSteps) {
  NoteEvent* under = At(900, 200, 64);
  NoteEvent* starting = At(1000, 10, 64);
  NoteEvent* notes[] = {At(1001, 10, 64), At(1500, 10, 64), At(1999, 10, 64)};
  auto* pen = Pen();
  // The first step has no earlier one to interpolate from. It reaches the notes sounding at 1000:
  // the one lasting from 900 to 1100 and the one starting there.
  pen->Draw(token, *arrangement, 1000, 100);
  EXPECT_EQ(under->velocity, 100);
  EXPECT_EQ(starting->velocity, 100);
  pen->Draw(token, *arrangement, 2000, 0);
  // The expected values lie on a line from 100 down to 1, not to 0, as an attack never drops below
  // 1: halfway, at 1500, it stands at 50.5, which rounds to 51.
  EXPECT_EQ((std::vector<int>{notes[0]->velocity, notes[1]->velocity, notes[2]->velocity}),
            (std::vector<int>{100, 51, 1}));
  pen->Draw(token, *arrangement, 1500, 90);  // back over a note already drawn
  // One undo must bring back 64 even for the note at 1500, which was drawn twice; its value from
  // the first pass must not be taken for the original.
  ASSERT_TRUE(Undo());
  for (NoteEvent* n : {under, starting, notes[0], notes[1], notes[2]}) EXPECT_EQ(n->velocity, 64);
  ASSERT_TRUE(Redo());
  EXPECT_EQ(notes[0]->velocity, 100);
}

TEST_F(VelocityPenTest, ModesDecideWhatThePenWrites) {
  struct Case {
    const char* name;
    bool attack, selectedOnly, relative;
    int pen;
    int velocity;
    bool selected;
    int expected;
  };
  // A relative pen is not simply added: 20 on a velocity of 100 gives 115, not 120, and 40 on 110
  // ends at the limit of 127.
  const Case cases[] = {
      {"attack never 0", true, false, false, 0, 50, false, 1},
      {"release may be 0", false, false, false, 0, 50, false, 0},
      {"selected only", true, true, false, 10, 50, false, 50},
      {"relative +20", true, false, true, 20, 100, false, 115},
      {"relative +40", true, false, true, 40, 110, false, 127},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearEvents();
    NoteEvent* n = At(100, 10, c.velocity, c.selected);
    auto* pen = Pen(c.attack, c.selectedOnly, c.relative);
    pen->Draw(token, *arrangement, 100, c.pen);
    EXPECT_EQ(c.attack ? n->velocity : n->releaseVelocity, c.expected);
    // A note that the mode excludes must leave no record, so undo has nothing to put back for it.
    EXPECT_EQ(pen->Records().size(), c.selectedOnly && !c.selected ? 0u : 1u);
  }
}

TEST(VelocityPenValue, RegionHeightsScaleThePenAndNeverDivideByZero) {
  struct Case {
    std::int32_t pixels, height, expected;
  };
  // Height 128 gives one value per pixel, counted down from 127 at the top. Pixels outside the
  // region clamp to the ends, and heights of 1 and 0, which leave no span to scale over, give 127
  // here.
  const Case cases[] = {{0, 128, 127}, {127, 128, 0}, {64, 128, 63}, {300, 256, 0}, {0, 1, 127}, {5, 0, 127},
                        {-3, 64, 127}};
  for (const Case& c : cases)
    EXPECT_EQ(VelocityPenValue(c.pixels, c.height), c.expected) << c.pixels << " of " << c.height;
  // The top pixel is worth 127, and the 64 passed in is taken off: 127 - 64 = 63.
  EXPECT_EQ(RelativeVelocityPenValue(0, 1, 64), 63);
  EXPECT_EQ(RelativeVelocityPenValue(0, 128, 64), 63);
}

}  // namespace
