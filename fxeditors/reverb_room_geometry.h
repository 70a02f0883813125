#pragma once
// The reverb's room in plain numbers: the measures in metres and the decay
// time its room parameters give, and where the plan, the height bar, the
// markers and the microphone's direction line lie in a display of a given
// size. No widgets and no plug-in here.

#include <array>
#include <cstdint>

#include "gui/geometry/rect.h"

struct RoomMeasures {
  double width = 0.0;   // metres
  double length = 0.0;  // metres
  double height = 0.0;  // metres
  float wallReflection = 0.0f;  // reflection factor 0..0.95
  double decayTime = 0.0;       // seconds
};

// From Room Size, Width:Length, Height and Wall Reflection (each 0..1).
RoomMeasures ComputeRoomMeasures(float size, float widthLength, float height, float wallReflection);

struct RoomPlan {
  Rect plan;
  Rect heightBar;
  float gridStep = 0.5f;  // metres
};

// The plan keeps the room's proportions, centred with the height bar right
// of the measure column (whose right edge is columnRight).
RoomPlan LayOutRoomPlan(const RoomMeasures& room, std::int32_t width, std::int32_t height, std::int32_t columnRight,
                        std::int32_t spacing);

// The point of a marker at values (vx, vy) in the plan.
Point RoomMarkerPoint(const Rect& plan, float vx, float vy);
// The values (each 0..1) a marker gets at a point of the plan.
std::array<float, 2> RoomMarkerValues(const Rect& plan, Point point);
// The far end of the microphone's direction line for an angle value
// (0.5 points to the top of the plan, growing clockwise).
Point MicDirectionEnd(const Rect& plan, Point mic, float angle);
// The angle value that turns the microphone at mic towards a point.
float MicAngleTowards(Point mic, Point point);
