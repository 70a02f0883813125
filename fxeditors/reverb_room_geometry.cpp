/*
 * Converts between the reverb's 0..1 values, metres and display pixels, without any state.
 * ComputeRoomMeasures comes first: LayOutRoomPlan divides by the width and length it returns,
 * which are above zero for values in range. The resulting plan rectangle is then the frame in
 * which markers and the microphone's direction are mapped, with y values growing upwards and pixel
 * rows downwards.
 */
#include "fxeditors/reverb_room_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

RoomMeasures ComputeRoomMeasures(float size, float widthLength, float height, float wallReflection) {
  RoomMeasures room;
  const double area = double(size) * size * 9999.0 + 1.0;
  // q is the ratio of width to length, from 1 down to 0.05, and leaves the area unchanged. At full
  // size, 10000 square metres, that gives 100 by 100 m or 22.36 by 447.21 m.
  const double q = 1.0 - 0.95 * widthLength;
  room.length = std::sqrt(area / q);
  room.width = area / room.length;
  room.height = double(height) * height * 49.0 + 1.0;
  room.wallReflection = 0.95f * wallReflection;
  const double r = room.wallReflection;
  // The logarithm has no finite value at 0, so the decay time stays 0 for walls that reflect
  // almost nothing. Otherwise both logarithms are negative and the leading minus makes the time
  // positive: a 1 m cube at 0.95 gives about 0.30 s.
  if (r > 0.0001) {
    const double floor = room.width * room.length;
    const double volume = floor * room.height;
    const double others = 2.0 * (room.width * room.height + room.length * room.height) + floor;
    // The floor reflects 0.8 times as much as the walls and the ceiling.
    room.decayTime = static_cast<float>(-0.161 * volume / (floor * std::log(0.8 * r) + others * std::log(r)));
  }
  return room;
}

RoomPlan LayOutRoomPlan(const RoomMeasures& room, std::int32_t width, std::int32_t height, std::int32_t columnRight,
                        std::int32_t spacing) {
  const std::int32_t s = spacing;
  RoomPlan result;
  // Of the seven spacings, one is the gap to the height bar, two are the bar and four are margin.
  std::int32_t w = width - columnRight - 7 * s;
  std::int32_t h = static_cast<std::int32_t>(w * room.length / room.width);
  if (h > height - 2 * s) {
    h = height - 2 * s;
    w = static_cast<std::int32_t>(h * room.width / room.length);
  }
  if (w <= 0 || h <= 0) return result;
  result.plan = {columnRight + (width - 3 * s - w - columnRight) / 2, (height - h) / 2, w, h};
  const std::int32_t d = static_cast<std::int32_t>(h * room.height / room.length);
  result.heightBar = {result.plan.x + s + w, result.plan.y + h - d, 2 * s, d};
  if (h >= 11) {
    static constexpr float kSteps[] = {0.5f, 1.0f, 2.5f, 5.0f, 10.0f, 25.0f, 50.0f, 100.0f, 250.0f, 500.0f, 1000.0f};
    const bool large = room.width > 2.0 && room.length > 2.0;
    result.gridStep = kSteps[std::size(kSteps) - 1];
    // Takes the smallest step that is at least 8 pixels: 192 pixels for 100 m rejects 2.5 m (4.8
    // pixels) and takes 5 m (9.6).
    for (std::size_t i = large ? 1 : 0; i < std::size(kSteps); ++i)
      if (h * double(kSteps[i]) / room.length >= 8.0) {
        result.gridStep = kSteps[i];
        break;
      }
  }
  return result;
}

Point RoomMarkerPoint(const Rect& plan, float vx, float vy) {
  // The 0.01 keeps the value 1 inside the plan: at a width of 200 it lands on offset 199, which
  // RoomMarkerValues turns back into 1.
  return {static_cast<std::int32_t>((plan.width - 0.01) * vx) + plan.x,
          plan.y + static_cast<std::int32_t>((plan.height - 0.01) * (1.0 - vy))};
}

std::array<float, 2> RoomMarkerValues(const Rect& plan, Point point) {
  const double x = double(point.x - plan.x) / std::max(plan.width - 1, 1);
  const double y = 1.0 - double(point.y - plan.y) / std::max(plan.height - 1, 1);
  return {static_cast<float>(std::clamp(x, 0.0, 1.0)), static_cast<float>(std::clamp(y, 0.0, 1.0))};
}

Point MicDirectionEnd(const Rect& plan, Point mic, float angle) {
  if (angle == 0.5f) return {mic.x, plan.y};
  if (angle == 0.0f || angle == 1.0f) return {mic.x, plan.y + plan.height - 1};
  const double n = (1.0 - angle) * 2.0 * kPi - kPi / 2.0;
  const double p = std::cos(n);
  const double q = std::sin(n);
  const double w = plan.width;
  const double h = plan.height;
  // Dividing by the larger component avoids a zero divisor, and going a whole plan width or height
  // along that axis reaches the edge from any point inside.
  if (std::fabs(p) > std::fabs(q)) {
    if (p > 0) return {mic.x + plan.width, static_cast<std::int32_t>(mic.y - w * q / p)};
    return {mic.x - plan.width, static_cast<std::int32_t>(mic.y + w * q / p)};
  }
  if (q > 0) return {static_cast<std::int32_t>(mic.x + h * p / q), mic.y - plan.height};
  return {static_cast<std::int32_t>(mic.x - h * p / q), mic.y + plan.height};
}

float MicAngleTowards(Point mic, Point point) {
  double a = point.x - mic.x;
  double b = mic.y - point.y;
  if (a == 0.0) return b >= 0.0 ? 0.5f : 0.0f;
  const double length = std::sqrt(a * a + b * b);
  a /= length;
  b /= length;
  const double e = std::asin(b);
  // asin covers only half a turn, so the sign of a picks the side: a point straight to the left
  // gives 0.25, one to the right 0.75.
  const double value = ((a < 0.0 ? e : kPi - e) + kPi / 2.0) / (2.0 * kPi);
  return static_cast<float>(std::clamp(value, 0.0, 1.0));
}
