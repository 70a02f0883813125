// One frame of a curve of 10^5 points in a 1920-pixel-wide lane: all of it
// in view (about 52 points a column), and zoomed in to a hundredth of it
// (1000 points in view, the rest only stepped over). With and without the
// fill toward the origin.
#include <benchmark/benchmark.h>

#include <random>

#include "gui/bitmap/bitmap.h"
#include "gui/knobs/curve_canvas.h"
#include "gui/knobs/curve_painter.h"
#include "model/project/project.h"
#include "tests/support/curve_builders.h"
#include "tests/support/model_fixtures.h"

namespace {

constexpr std::int64_t kPoints = 100'000;
constexpr std::int64_t kPointStep = 480;
constexpr std::int32_t kLaneWidth = 1920;
constexpr std::uint32_t kLaneHeight = 200;

struct CurveBenchScene {
  CurveBenchScene() {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    curve = tarvik_test::MakeCurveSequence(token, *project);
    std::mt19937 random(7);
    std::uint32_t value = 0x40000000;
    tarvik_test::AddPointRun(token, *curve, kPoints, kPointStep, [&](std::int64_t) {
      const std::int64_t next = static_cast<std::int64_t>(value) + static_cast<std::int32_t>(random() % 0x4000000) - 0x2000000;
      value = static_cast<std::uint32_t>(std::clamp<std::int64_t>(next, 0, 0x7FFFFFFF));
      return value;
    });
    target.Create({kLaneWidth, static_cast<std::int32_t>(kLaneHeight)}, 32, true);
  }
  tarvik_test::Owned<Project> project{new Project};
  Sequence* curve = nullptr;
  Bitmap target;
};

CurveBenchScene& Scene() {
  static CurveBenchScene scene;
  return scene;
}

void CurveFrame(benchmark::State& state, std::int64_t visiblePoints, std::uint8_t fillAlpha) {
  CurveBenchScene& scene = Scene();
  ColorSetup::Gradient gradient{};
  CurvePainter lane;
  lane.width = kLaneWidth;
  lane.height = kLaneHeight;
  lane.timeOrigin = (kPoints - visiblePoints) / 2 * kPointStep;
  lane.timeSpan = visiblePoints * kPointStep;
  lane.fillAlpha = fillAlpha;
  lane.gradient = &gradient;
  BitmapCurveCanvas canvas(scene.target);
  const Rect clip{0, 0, kLaneWidth, static_cast<std::int32_t>(kLaneHeight)};
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  for (auto _ : state) {
    lane.DrawCurve(canvas, token, *scene.curve, nullptr, nullptr, clip);
    benchmark::DoNotOptimize(scene.target.pixels);
  }
}

}  // namespace

BENCHMARK_CAPTURE(CurveFrame, all_points_line, kPoints, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CurveFrame, all_points_filled, kPoints, 128)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CurveFrame, hundredth_line, kPoints / 100, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CurveFrame, hundredth_filled, kPoints / 100, 128)->Unit(benchmark::kMillisecond);
