// The reverb room's measures, plan and marker maths.
#include <gtest/gtest.h>

#include "fxeditors/reverb_room_geometry.h"
#include "model/devices/own_effect_parameters.h"

namespace {

RoomMeasures DefaultRoom() {
  const auto& d = own_effect_detail::ReverbDefaults();
  return ComputeRoomMeasures(d[0], d[1], d[2], d[3]);
}

TEST(ReverbRoomMeasures, TheDefaultsGiveAThousandSquareMetresSixteenMetresHighAndAboutTwoSecondsOfDecay) {
  const RoomMeasures room = DefaultRoom();
  EXPECT_NEAR(room.width * room.length, 1000.0, 0.01);
  EXPECT_NEAR(room.height, 16.38, 0.005);
  EXPECT_NEAR(room.decayTime, 2.32, 0.005);
  EXPECT_FLOAT_EQ(room.wallReflection, 0.95f * own_effect_detail::ReverbDefaults()[3]);
}

TEST(ReverbRoomMeasures, TheExtremesOfEachParameter) {
  const RoomMeasures smallest = ComputeRoomMeasures(0.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_DOUBLE_EQ(smallest.width, 1.0);
  EXPECT_DOUBLE_EQ(smallest.length, 1.0);
  EXPECT_DOUBLE_EQ(smallest.height, 1.0);
  EXPECT_EQ(smallest.decayTime, 0.0);  // no reflection: no decay
  const RoomMeasures largest = ComputeRoomMeasures(1.0f, 1.0f, 1.0f, 1.0f);
  EXPECT_NEAR(largest.width * largest.length, 10000.0, 1e-6);
  EXPECT_NEAR(largest.length / largest.width, 20.0, 1e-9);  // 1 : 1 / 0.05
  EXPECT_DOUBLE_EQ(largest.height, 50.0);
  EXPECT_GT(largest.decayTime, DefaultRoom().decayTime);
}

TEST(ReverbRoomPlan, ThePlanKeepsTheRoomsProportionsWithinTheDisplay) {
  // 300 × 200 with a 60-pixel column and spacing 5: 205 pixels of width.
  const RoomMeasures square = ComputeRoomMeasures(0.5f, 0.0f, 0.0f, 0.5f);
  const RoomPlan wide = LayOutRoomPlan(square, 300, 400, 60, 5);
  EXPECT_EQ(wide.plan.width, 205);
  EXPECT_EQ(wide.plan.height, 205);
  EXPECT_EQ(wide.plan.x, 60 + (300 - 15 - 205 - 60) / 2);
  EXPECT_EQ(wide.heightBar.x, wide.plan.Right() + 5);
  EXPECT_EQ(wide.heightBar.width, 10);
  EXPECT_EQ(wide.heightBar.Bottom(), wide.plan.Bottom());
  // A long narrow room is limited by the height and stays 1 : 20.
  const RoomMeasures narrow = ComputeRoomMeasures(1.0f, 1.0f, 0.0f, 0.5f);
  const RoomPlan tall = LayOutRoomPlan(narrow, 300, 200, 60, 5);
  EXPECT_EQ(tall.plan.height, 190);
  EXPECT_EQ(tall.plan.width, 9);
  EXPECT_EQ(tall.plan.y, 5);
  // No room left: an empty plan.
  EXPECT_TRUE(LayOutRoomPlan(square, 60, 200, 60, 5).plan.IsEmpty());
}

TEST(ReverbRoomPlan, TheGridStepIsTheFirstOfAtLeastEightPixels) {
  struct Case {
    float size;
    std::int32_t height;
    float step;
  } cases[] = {
      {0.0f, 400, 0.5f},    // a 1 m room: half metres
      {0.0f, 10, 0.5f},     // too small a plan: half metres
      {0.5f, 420, 1.0f},    // 50 m across 420 pixels: 1 m is 8.4 pixels
      {0.5f, 100, 5.0f},    // 50 m across 100 pixels
      {1.0f, 60, 25.0f},    // 100 m across 60 pixels
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " " << c.height);
    const RoomMeasures room = ComputeRoomMeasures(c.size, 0.0f, 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(LayOutRoomPlan(room, 2000, c.height + 10, 0, 5).gridStep, c.step);
  }
}

TEST(ReverbRoomMarkers, MarkersAndValuesMapBothWaysWithTheTopAtOne) {
  const Rect plan{10, 20, 101, 51};
  EXPECT_EQ(RoomMarkerPoint(plan, 0.0f, 0.0f), (Point{10, 70}));
  EXPECT_EQ(RoomMarkerPoint(plan, 1.0f, 1.0f), (Point{110, 20}));
  EXPECT_EQ(RoomMarkerPoint(plan, 0.5f, 0.5f), (Point{60, 45}));
  const auto centre = RoomMarkerValues(plan, {60, 45});
  EXPECT_FLOAT_EQ(centre[0], 0.5f);
  EXPECT_FLOAT_EQ(centre[1], 0.5f);
  const auto outside = RoomMarkerValues(plan, {-100, 500});
  EXPECT_FLOAT_EQ(outside[0], 0.0f);
  EXPECT_FLOAT_EQ(outside[1], 0.0f);
}

TEST(ReverbRoomMarkers, TheMicrophoneTurnsClockwiseFromStraightUp) {
  const Point mic{50, 50};
  struct Case {
    Point towards;
    float angle;
  } cases[] = {
      {{50, 10}, 0.5f}, {{50, 90}, 0.0f}, {{90, 50}, 0.75f}, {{10, 50}, 0.25f}, {{90, 10}, 0.625f}, {{50, 50}, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.towards.x << "," << c.towards.y);
    EXPECT_NEAR(MicAngleTowards(mic, c.towards), c.angle, 1e-6);
  }
  const Rect plan{0, 0, 100, 100};
  EXPECT_EQ(MicDirectionEnd(plan, mic, 0.5f), (Point{50, 0}));
  EXPECT_EQ(MicDirectionEnd(plan, mic, 0.0f), (Point{50, 99}));
  EXPECT_EQ(MicDirectionEnd(plan, mic, 1.0f), (Point{50, 99}));
  EXPECT_EQ(MicDirectionEnd(plan, mic, 0.75f), (Point{150, 50}));
  // Across the plan's width to the left; the row truncated from 50 less a
  // rounding error.
  EXPECT_EQ(MicDirectionEnd(plan, mic, 0.25f).x, -50);
  EXPECT_NEAR(MicDirectionEnd(plan, mic, 0.25f).y, 50, 1);
  // Towards the upper right the line runs diagonally.
  const Point end = MicDirectionEnd(plan, mic, 0.625f);
  EXPECT_NEAR(end.x - mic.x, mic.y - end.y, 1);
}

}  // namespace
