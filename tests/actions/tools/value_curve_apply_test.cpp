#include <gtest/gtest.h>

#include "actions/tools/tool_object_actions.h"
#include "model/tools/value_curve.h"
#include "tests/actions/action_fixture.h"

using namespace tarvik_test;

namespace {

class ValueCurveApplyTest : public ActionTest {
 protected:
  ValueCurveApplyTest() { InstallToolObjectActions(); }

  PointEvent* Point(std::int64_t position, std::uint32_t value) {
    auto* p = CreateEventOf<PointEvent>();
    p->position = position;
    p->value = value;
    return Put(p, true);
  }
  NoteEvent* NoteOf(std::int64_t position, std::uint8_t velocity, bool selected = true) {
    NoteEvent* n = Note(position, 10, selected);
    n->velocity = velocity;
    return n;
  }
};

TEST_F(ValueCurveApplyTest, ScalesTheSelectionAsOneUndoStep) {
  struct Case {
    const char* name;
    std::vector<ValueCurvePoint> points;
    std::vector<std::uint8_t> velocities;  // of the selected notes 127, 100, 1
    std::uint32_t pointValue;              // of the selected point at 0x40000000
  };
  const Case cases[] = {
      {"half", {{0, 0}, {1000, 500}}, {63, 50, 1}, 536870912u},
      // Points out of the 0..1000 range (as a record may hold) are held to it.
      {"out of range", {{-50, 1200}, {1000, -40}}, {1, 27, 126}, 1073741824u},
      // Outside its points a curve holds the end outputs.
      {"inner inputs only", {{600, 800}, {500, 200}}, {102, 102, 25}, 429496729u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearEvents();
    NoteEvent* notes[] = {NoteOf(0, 127), NoteOf(10, 100), NoteOf(20, 1)};
    NoteEvent* untouched = NoteOf(30, 100, false);
    PointEvent* point = Point(40, 0x40000000u);
    ValueCurve curve;
    ASSERT_TRUE(curve.SetPoints(c.points.data(), c.points.size()));
    const std::int32_t before = arrangement->History().Count();

    curve.Apply(token, *arrangement);

    EXPECT_EQ(arrangement->History().Count(), before + 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(notes[i]->velocity, c.velocities[i]) << i;
    EXPECT_EQ(untouched->velocity, 100);
    EXPECT_EQ(point->value, c.pointValue);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(notes[0]->velocity, 127);
    EXPECT_EQ(notes[1]->velocity, 100);
    EXPECT_EQ(notes[2]->velocity, 1);
    EXPECT_EQ(point->value, 0x40000000u);
    arrangement->History().Clear();
  }
}

}  // namespace
