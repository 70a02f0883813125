#include "model/events/fade_envelope.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "model/events/event.h"

namespace {

struct ExpectedPoint {
  std::int64_t position;
  std::uint32_t value;
  std::uint8_t shape;
  std::uint32_t outHandle, inHandle;
};

constexpr std::uint32_t kLevel = 0x60000000;

TEST(FadeEnvelopeTest, FourPointsFromTheFadesLinesOrCurvesWithHandlesOfTheFadesLength) {
  struct Case {
    const char* name;
    std::int64_t offset, length, fadeIn, fadeOut;
    std::array<std::uint8_t, 4> curves;  // in, in, out, out
    std::array<ExpectedPoint, 4> points;
  };
  const Case cases[] = {
      {"straight fades",
       100, 1000, 200, 300, {0, 0, 0, 0},
       {{{100, 0, 1, 0, 0}, {300, kLevel, 0, 0, 0}, {800, kLevel, 1, 0, 0}, {1100, 0, 0, 0, 0}}}},
      {"a shaped fade-in: handles of 30 and 70 percent of 200",
       100, 1000, 200, 300, {30, 70, 0, 0},
       {{{100, 0, 2, 60, 0}, {300, kLevel, 2, 0, 140}, {800, kLevel, 1, 0, 0}, {1100, 0, 0, 0, 0}}}},
      {"a shaped fade-out, one percentage 0 and lengths truncated",
       0, 1000, 0, 333, {0, 0, 0, 50},
       {{{0, 0, 1, 0, 0}, {0, kLevel, 0, 0, 0}, {667, kLevel, 2, 0, 0}, {1000, 0, 2, 0, 166}}}},
      {"no fades: both shaped fades have no length",
       50, 400, 0, 0, {40, 40, 40, 40},
       {{{50, 0, 2, 0, 0}, {50, kLevel, 2, 0, 0}, {450, kLevel, 2, 0, 0}, {450, 0, 2, 0, 0}}}},
      {"negative fades count as none",
       0, 400, -10, -20, {0, 0, 0, 0},
       {{{0, 0, 1, 0, 0}, {0, kLevel, 0, 0, 0}, {400, kLevel, 1, 0, 0}, {400, 0, 0, 0, 0}}}},
      {"fades longer than the event: the fade-out starts where the fade-in ends",
       0, 400, 300, 300, {0, 0, 100, 100},
       {{{0, 0, 1, 0, 0}, {300, kLevel, 0, 0, 0}, {300, kLevel, 2, 100, 0}, {400, 0, 2, 0, 100}}}},
      {"a fade-in past the end: nothing left to fade out",
       0, 400, 500, 100, {0, 0, 0, 0},
       {{{0, 0, 1, 0, 0}, {500, kLevel, 0, 0, 0}, {500, kLevel, 1, 0, 0}, {500, 0, 0, 0, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundEvent event{};
    event.sourceOffset = c.offset;
    event.sampleLength = c.length;
    event.fadeIn = c.fadeIn;
    event.fadeOut = c.fadeOut;
    event.fadeInCurve[0] = c.curves[0];
    event.fadeInCurve[1] = c.curves[1];
    event.fadeOutCurve[0] = c.curves[2];
    event.fadeOutCurve[1] = c.curves[3];
    PointEvent points[4] = {};
    for (PointEvent& point : points) {
      point.InitInPlace();
      point.flags = event_flags::kSelected | 3;
    }
    PlaceFadeEnvelope(points, SourceFadeTimes(event), kLevel, event);
    for (std::size_t i = 0; i < 4; ++i) {
      const ExpectedPoint& e = c.points[i];
      const PointEvent& p = points[i];
      EXPECT_EQ(p.position, e.position) << "point " << i;
      EXPECT_EQ(p.value, e.value) << "point " << i;
      EXPECT_EQ(p.flags, event_flags::kSelected | e.shape) << "point " << i << ": its shape, other flags kept";
      EXPECT_EQ(p.outHandle, e.outHandle) << "point " << i;
      EXPECT_EQ(p.inHandle, e.inHandle) << "point " << i;
      EXPECT_EQ(p.handleAngle, 0.0f) << "point " << i;
    }
  }
}

}  // namespace
