// Curves drawn into a bitmap: the flat default line, the pan centre line
// and its fill, a continuous one-pixel line for every shape, collapsed
// columns, the mapping both ways, hits and handle ends.
#include "gui/knobs/curve_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gui/bitmap/bitmap.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/knobs/curve_canvas.h"
#include "model/curves/curve_cache.h"
#include "model/devices/parameter.h"
#include "model/project/project.h"
#include "tests/support/curve_builders.h"
#include "tests/support/model_fixtures.h"

using namespace tarvik_test;

namespace {

constexpr std::int32_t kCurveLaneWidth = 100;
constexpr std::int32_t kCurveLaneHeight = 50;
constexpr std::uint32_t kCurveTopValue = 0x7FFFFFFF;

class CurvePainterTest : public ModelTest {
 protected:
  CurvePainterTest() {
    curve = MakeCurveSequence(token, *project);
    pan = new Parameter();
    pan->AttachChild(token, *project, nullptr);
    pan->SetKind(token, parameter_kind::kPan);
    lane.width = kCurveLaneWidth;
    lane.height = kCurveLaneHeight;
    lane.timeSpan = 10 * kCurveLaneWidth;  // 10 per pixel
    target.Create({kCurveLaneWidth, kCurveLaneHeight}, 32, true);
    target.Fill(MakeColor(255, 255, 255));
  }

  void Draw(const Parameter* parameter, Rect clip = {0, 0, kCurveLaneWidth, kCurveLaneHeight}) {
    BitmapCurveCanvas canvas(target);
    lane.DrawCurve(canvas, token, *curve, parameter, nullptr, clip);
  }
  // Green channel of a pixel (top-down).
  int Green(int x, int y) { return target.GetRows()[y][4 * x + 1]; }
  int Red(int x, int y) { return target.GetRows()[y][4 * x + 2]; }
  // The rows of a column darker than white.
  std::vector<int> DrawnRows(int x) {
    std::vector<int> rows;
    for (int y = 0; y < kCurveLaneHeight; ++y)
      if (Green(x, y) != 255) rows.push_back(y);
    return rows;
  }

  Owned<Project> project{new Project};
  Sequence* curve = nullptr;
  Parameter* pan = nullptr;
  CurvePainter lane;
  Bitmap target;
};

}  // namespace

TEST_F(CurvePainterTest, WithoutPointsAFlatLineRunsAtTheDefaultValue) {
  Draw(nullptr);  // no parameter: 0, on the bottom row
  for (int x = 0; x < kCurveLaneWidth; ++x) EXPECT_EQ(DrawnRows(x), std::vector<int>{kCurveLaneHeight - 1}) << x;
  target.Fill(MakeColor(255, 255, 255));
  Draw(pan);  // the pan default, the centre: 50 - 50 * 2^30 / (2^31 + 1) - 1
  for (int x = 0; x < kCurveLaneWidth; ++x) EXPECT_EQ(DrawnRows(x), std::vector<int>{25}) << x;
}

// Before its first point a curve holds the first point's value, however
// the paint is cut: a clip that ends before the point draws the same
// pixels as a paint of the whole lane.
TEST_F(CurvePainterTest, BeforeItsFirstPointACurveHoldsThatPointsValueInEveryClip) {
  AddPoints(token, *curve, {{600, 0x60000000}, {800, 0x20000000}});
  Draw(pan);
  Bitmap whole;
  whole.CopyFrom(target);
  target.Fill(MakeColor(255, 255, 255));
  for (const Rect clip : {Rect{0, 0, 30, kCurveLaneHeight}, Rect{30, 0, 29, kCurveLaneHeight}})
    Draw(pan, clip);
  for (int y = 0; y < kCurveLaneHeight; ++y)
    for (int x = 0; x < 59; ++x) ASSERT_EQ(Green(x, y), whole.GetRows()[y][4 * x + 1]) << x << "," << y;
}

TEST_F(CurvePainterTest, APanCurveShowsAFaintCentreLineAndFillsTowardItDeeperWithDistance) {
  ColorSetup::Gradient gradient;
  for (int i = 0; i < ColorSetup::kGradientSize; ++i) gradient[static_cast<std::size_t>(i)] = MakeColor(255 - i, 255, 255);
  lane.gradient = &gradient;
  lane.fillAlpha = 128;
  // From the centre up to the top across the lane.
  AddPoints(token, *curve, {{0, 0x40000000}, {10 * kCurveLaneWidth, kCurveTopValue}});
  Draw(pan);
  // The centre row, where the fill ends, has the line colour at 32 over it.
  EXPECT_EQ(lane.originY, 25);
  EXPECT_EQ(Green(0, 25), 0);  // the curve itself starts on the centre row
  EXPECT_EQ(Green(60, 25), 255 * 223 / 255);
  const int nearRed = Red(20, 24);
  const int farRed = Red(80, 24);
  EXPECT_GT(nearRed, farRed);  // the fill deepens away from the centre
  EXPECT_EQ(Green(80, 24), 255);
  // Nothing is filled beyond the centre row.
  for (int x = 0; x < kCurveLaneWidth; ++x)
    for (int y = 26; y < kCurveLaneHeight; ++y) ASSERT_EQ(Green(x, y), 255) << x << "," << y;

  // A level curve has no centre line: its origin is the bottom.
  target.Fill(MakeColor(255, 255, 255));
  lane.fillAlpha = 0;
  Draw(nullptr);
  EXPECT_EQ(Green(60, 25), 255);
}

TEST_F(CurvePainterTest, EveryShapeDrawsAContinuousLineWithNoPixelTwice) {
  lane.lineAlpha = 128;  // a pixel drawn twice would come out darker
  const struct {
    const char* name;
    std::uint8_t shape;
    float angle;
    std::uint32_t handles;
  } cases[] = {{"linear", kLinear, 0.0f, 0}, {"step", kStep, 0.0f, 0}, {"spline", kCurve, 0.8f, 300}};
  for (const auto& c : cases) {
    Owned<Project> own{new Project};
    curve = MakeCurveSequence(token, *own);
    AddPoints(token, *curve,
              {{50, 0x10000000, c.shape, c.angle, c.handles, c.handles},
               {150, 0x78000000, c.shape, c.angle, c.handles, c.handles},
               {700, 0x08000000, c.shape, c.angle, c.handles, c.handles}});
    target.Fill(MakeColor(255, 255, 255));
    Draw(nullptr);
    std::vector<int> previous;
    for (int x = 0; x < kCurveLaneWidth; ++x) {
      const std::vector<int> rows = DrawnRows(x);
      ASSERT_FALSE(rows.empty()) << c.name << " column " << x;
      for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(Green(x, rows[i]), 127) << c.name << " " << x << "," << rows[i];
        if (i > 0) EXPECT_EQ(rows[i], rows[i - 1] + 1) << c.name << " column " << x << " has a gap";
      }
      if (!previous.empty()) {
        // Neighbouring columns touch, at least diagonally.
        const bool touches = rows.front() <= previous.back() + 1 && rows.back() + 1 >= previous.front();
        EXPECT_TRUE(touches) << c.name << " columns " << x - 1 << " and " << x;
      }
      previous = rows;
    }
  }
}

TEST_F(CurvePainterTest, PointsInOneColumnCollapseIntoOneVerticalLine) {
  AddPoints(token, *curve, {{500, 0}, {503, kCurveTopValue}, {506, 0x40000000}});
  Draw(nullptr);
  std::vector<int> whole;
  for (int y = 0; y < kCurveLaneHeight; ++y) whole.push_back(y);
  EXPECT_EQ(DrawnRows(50), whole);
  EXPECT_EQ(DrawnRows(49), std::vector<int>{kCurveLaneHeight - 1});
  EXPECT_EQ(DrawnRows(52), std::vector<int>{25});
}

TEST_F(CurvePainterTest, ALowLaneStillDrawsSplinesInBoundedSteps) {
  lane.height = 6;
  AddPoints(token, *curve, {{0, 0, kCurve, 1.2f, 400, 400}, {10 * kCurveLaneWidth, kCurveTopValue, kCurve, 1.2f, 400, 400}});
  Draw(nullptr);
  for (int x = 0; x < kCurveLaneWidth; ++x) EXPECT_FALSE(DrawnRows(x).empty()) << x;
  EXPECT_EQ(DrawnRows(0).front(), 5);
  EXPECT_EQ(DrawnRows(kCurveLaneWidth - 1).back(), 0);
}

TEST_F(CurvePainterTest, MarksAreThreeByThreeAtEachVisiblePoint) {
  lane.showPointMarks = true;
  lane.lineColor = MakeColor(0, 0, 255);
  AddPoints(token, *curve, {{300, 0x40000000}, {300 + 10 * kCurveLaneWidth * 3, 0x40000000}});
  Draw(nullptr);
  // x 30, y 25: the mark covers (29..31, 23..25).
  for (int y = 23; y <= 25; ++y)
    for (int x = 29; x <= 31; ++x) EXPECT_EQ(Red(x, y), 0) << x << "," << y;
  EXPECT_EQ(Red(28, 24), 255);
  EXPECT_EQ(Red(30, 22), 255);
}

TEST_F(CurvePainterTest, APointIsFoundThreePixelsAwayButNotFour) {
  AddPoints(token, *curve, {{500, 0x40000000}, {520, 0x40000000}});
  const PointEvent* second = static_cast<const PointEvent*>(curve->LastEvent());
  const PointEvent* first = static_cast<const PointEvent*>(curve->FirstEvent());
  // x 50 and 52, y 25: where both are in reach the later one wins.
  const struct {
    Point at;
    const PointEvent* found;
  } cases[] = {{{47, 25}, first}, {{46, 25}, nullptr}, {{50, 28}, second}, {{47, 28}, first},
               {{50, 29}, nullptr}, {{55, 22}, second}, {{56, 25}, nullptr}};
  for (const auto& c : cases) EXPECT_EQ(lane.FindPointAt(*curve, c.at), c.found) << c.at.x << "," << c.at.y;
}

TEST(CurveMapping, TimeAtXIsTheFirstTimeOfItsPixelOnBothSidesOfTheOrigin) {
  const struct {
    std::int64_t origin, span;
    std::int32_t width;
  } cases[] = {{0, 1000, 100}, {5000, 700, 300}, {1'000'000, 3, 7}, {1LL << 40, 1LL << 41, 1920}};
  for (const auto& c : cases) {
    CurvePainter lane;
    lane.left = 10;
    lane.width = c.width;
    lane.timeOrigin = c.origin;
    lane.timeSpan = c.span;
    for (std::int32_t x = -40; x < c.width + 20; ++x) {
      const std::int64_t t = lane.TimeAtX(x);
      if (t == 0) continue;  // clamped
      if (c.span >= c.width) EXPECT_EQ(lane.XOf(t), x) << c.span << " x " << x;
      EXPECT_LT(lane.XOf(t - 1), x) << c.span << " x " << x;
    }
  }
  CurvePainter lane;
  lane.width = 100;
  lane.timeSpan = 1000;
  lane.timeOrigin = 100;
  EXPECT_EQ(lane.TimeAtX(-50), 0);  // never below 0
}

TEST(CurveMapping, ALaneCoveringNoTimeMapsEverythingToItsLeftEdge) {
  CurvePainter lane;
  lane.left = 12;
  lane.width = 100;
  lane.height = 40;
  lane.timeOrigin = 777;
  for (std::int64_t t : {0LL, 777LL, 5000LL}) EXPECT_EQ(lane.XOf(t), 12) << t;
  EXPECT_EQ(lane.TimeAtX(50), 777);
  EXPECT_EQ(lane.YOf(0), 39);
  EXPECT_EQ(lane.YOf(kCurveTopValue), 0);
}

TEST(CurveHandles, HandleEndsFollowTheTangentAngleForwardOnly) {
  CurvePainter lane;
  lane.width = 100;
  lane.height = 100;
  lane.timeSpan = 1000;
  PointEvent p;
  p.InitInPlace();
  SetPoint(p, {500, 0x40000000, kCurve, 0.0f, 100, 200});
  CurveHandlePositions flat = lane.GetHandlePositions(p);
  EXPECT_EQ(flat.point, (Point{50, 50}));
  EXPECT_EQ(flat.first, (Point{60, 50}));
  EXPECT_EQ(flat.second, (Point{30, 50}));
  // Straight up: no time offset, the value moves by the length x 32768.
  p.handleAngle = static_cast<float>(std::numbers::pi / 2);
  p.outHandle = 0x4000;  // 2^29 up: a quarter of the lane
  p.inHandle = 0x4000;
  CurveHandlePositions up = lane.GetHandlePositions(p);
  EXPECT_EQ(up.first.x, 50);
  EXPECT_EQ(up.first.y, lane.YOf(0x60000000));
  EXPECT_EQ(up.second.y, lane.YOf(0x20000000));
  // Pointing backwards, the handles get no time offset at all.
  p.handleAngle = static_cast<float>(std::numbers::pi);
  EXPECT_EQ(lane.GetHandlePositions(p).first.x, 50);
  // Far beyond the value range the end is clamped.
  p.handleAngle = static_cast<float>(-std::numbers::pi / 2);
  p.outHandle = 0x7FFFFFFF;
  EXPECT_EQ(lane.GetHandlePositions(p).first.y, lane.YOf(0));
}

TEST(CurveHandles, NormalizeVectorDividesByANonZeroLength) {
  double x = 3.0, y = -4.0;
  EXPECT_DOUBLE_EQ(NormalizeVector(x, y), 5.0);
  EXPECT_DOUBLE_EQ(x, 0.6);
  EXPECT_DOUBLE_EQ(y, -0.8);
  double zx = 0.0, zy = 0.0;
  EXPECT_DOUBLE_EQ(NormalizeVector(zx, zy), 0.0);
  EXPECT_EQ(zx, 0.0);
  EXPECT_EQ(zy, 0.0);
}

TEST_F(CurvePainterTest, PreparedEntriesDrawTheSameCurveAsTheEvents) {
  lane.fillAlpha = 100;
  lane.fillColor = MakeColor(0, 200, 0);
  AddPoints(token, *curve,
            {{20, 0x10000000, kStep}, {240, 0x70000000, kLinear}, {420, 0x30000000, kCurve, 0.5f, 200, 200},
             {900, 0x50000000, kLinear}});
  Draw(nullptr);
  Bitmap fromEvents;
  fromEvents.CopyFrom(target);

  std::vector<CurveEntry> entries;
  for (const Event* e = curve->FirstEvent(); e != nullptr; e = curve->NextEvent(e)) {
    const auto* p = static_cast<const PointEvent*>(e);
    entries.push_back({p->position, p, p->handleAngle, p->outHandle, p->inHandle});
  }
  target.Fill(MakeColor(255, 255, 255));
  BitmapCurveCanvas canvas(target);
  lane.DrawPoints(canvas, entries, nullptr, nullptr, {0, 0, kCurveLaneWidth, kCurveLaneHeight});
  for (int y = 0; y < kCurveLaneHeight; ++y)
    for (int x = 0; x < kCurveLaneWidth; ++x)
      ASSERT_EQ(Green(x, y), fromEvents.GetRows()[y][4 * x + 1]) << x << "," << y;
  EXPECT_NE(Green(50, kCurveLaneHeight - 2), 255);  // filled below the curve
}

namespace {

// FNV-1a over the colour bytes of every pixel.
std::uint64_t PixelHash(Bitmap& bitmap) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (int y = 0; y < bitmap.height; ++y)
    for (int x = 0; x < bitmap.width; ++x)
      for (int k = 0; k < 3; ++k) hash = (hash ^ bitmap.GetRows()[y][4 * x + k]) * 1099511628211ULL;
  return hash;
}

}  // namespace

// A dense curve (about 50 points a column) of every shape, partly
// selected, filled from the gradient toward a centre origin, blended lines:
// the frames it paints at several zooms and clips are fixed, pixel for
// pixel, whatever shortcuts the painter and the canvas take.
TEST_F(CurvePainterTest, ADenseCurvePaintsTheSameFramesAtEveryZoom) {
  constexpr std::int32_t kDenseWidth = 240, kDenseHeight = 60;
  constexpr std::int64_t kDensePoints = 12'000, kDenseStep = 7;
  {
    EventEditScope scope(token, *curve);
    scope.Begin();
    std::uint32_t state = 12345;
    auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    std::int64_t value = 0x40000000;
    Event* hint = nullptr;
    for (std::int64_t i = 0; i < kDensePoints; ++i) {
      value = std::clamp<std::int64_t>(value + static_cast<std::int32_t>(next() % 0x8000000) - 0x4000000, 0, kCurveTopValue);
      const std::uint8_t shape = static_cast<std::uint8_t>((i / 300) % 3);
      PointEvent* p = MakePoint({i * kDenseStep, static_cast<std::uint32_t>(value), shape, 0.3f, 40, 40});
      if (i % 1000 < 120) p->flags |= event_flags::kSelected;
      scope.Insert(p, hint);
      hint = p;
    }
    scope.Commit();
  }
  ColorSetup::Gradient gradient;
  for (int i = 0; i < ColorSetup::kGradientSize; ++i)
    gradient[static_cast<std::size_t>(i)] = MakeColor(255 - i, 128 + i / 2, i);
  target.Create({kDenseWidth, kDenseHeight}, 32, true);
  const struct {
    const char* name;
    std::int64_t origin, span;
    std::uint8_t fillAlpha;
    Rect clip;
    std::uint64_t hash;
  } cases[] = {
      {"all, filled", 0, kDensePoints * kDenseStep, 128, {0, 0, kDenseWidth, kDenseHeight}, 11146130254925997749ULL},
      {"all, line", 0, kDensePoints * kDenseStep, 0, {0, 0, kDenseWidth, kDenseHeight}, 11199592397362566263ULL},
      {"hundredth, filled", 40'000, kDensePoints * kDenseStep / 100, 90, {0, 0, kDenseWidth, kDenseHeight}, 2448680416205058210ULL},
      {"tenth, clipped", 30'000, kDensePoints * kDenseStep / 10, 200, {37, 5, 150, 40}, 14898606662701461948ULL},
      {"before the start", -20'000, kDensePoints * kDenseStep / 4, 128, {0, 0, kDenseWidth, kDenseHeight}, 12245927677754253489ULL},
  };
  for (const auto& c : cases) {
    CurvePainter dense;
    dense.width = kDenseWidth;
    dense.height = kDenseHeight;
    dense.timeOrigin = c.origin;
    dense.timeSpan = c.span;
    dense.fillAlpha = c.fillAlpha;
    dense.lineAlpha = 200;
    dense.lineColor = MakeColor(20, 40, 60);
    dense.selectionColor = MakeColor(250, 10, 10);
    dense.highlightSelection = true;
    dense.gradient = &gradient;
    target.Fill(MakeColor(255, 255, 255));
    BitmapCurveCanvas canvas(target);
    dense.DrawCurve(canvas, token, *curve, pan, nullptr, c.clip);
    EXPECT_EQ(PixelHash(target), c.hash) << c.name;
  }
}

// The bitmap canvas keeps its fills for one pass: a picture still lands on
// the fills before it and under those after it, and fills left pending are
// drawn when the canvas goes.
TEST(BitmapCurveCanvasOrder, PicturesAndTheEndOfTheCanvasDrawWhatIsPending) {
  Bitmap target;
  target.Create({8, 8}, 32, true);
  target.Fill(MakeColor(255, 255, 255));
  Bitmap picture;
  picture.Create({4, 4}, 32, true);
  picture.Fill(MakeColor(0, 0, 255));
  {
    BitmapCurveCanvas canvas(target);
    canvas.FillRect({0, 0, 8, 8}, MakeColor(255, 0, 0), 255);
    canvas.DrawBitmap({2, 2}, picture, {0, 0, 8, 8});
    canvas.FillRect({3, 3, 1, 1}, MakeColor(0, 255, 0), 255);
  }
  const auto bgr = [&target](int x, int y) {
    const std::uint8_t* p = target.GetRows()[y] + 4 * x;
    return MakeColor(p[2], p[1], p[0]);
  };
  EXPECT_EQ(bgr(0, 0), MakeColor(255, 0, 0));
  EXPECT_EQ(bgr(2, 2), MakeColor(0, 0, 255));
  EXPECT_EQ(bgr(3, 3), MakeColor(0, 255, 0));
}
