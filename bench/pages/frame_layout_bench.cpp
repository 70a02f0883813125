// A project window frame laid out again at 1600 x 1000 with the inspector
// and the help sidebar open (the bound is 2 ms a layout): the frame's whole
// OnResized, and the plan alone with ten project tabs.
#include <benchmark/benchmark.h>

#include <string>

#include "pages/frame/frame_layout.h"
#include "pages/frame/project_window_frame.h"

namespace {

std::int32_t FakeWidth(std::wstring_view text) { return static_cast<std::int32_t>(text.size()) * 7; }

void FrameOnResized(benchmark::State& state) {
  FrameEnvironment env;
  env.textWidth = &FakeWidth;
  ProjectWindowFrame frame(env);
  frame.SetRect({0, 0, 1600, 1000});
  frame.ShowInspectorPage(true);
  frame.ShowHelpPage(true);
  for (auto _ : state) {
    frame.OnResized();
    benchmark::DoNotOptimize(frame.Layout().centre);
  }
}
BENCHMARK(FrameOnResized)->Unit(benchmark::kMicrosecond);

void PlanWithTenProjectTabs(benchmark::State& state) {
  FrameLayoutInput in;
  in.width = 1600;
  in.height = 1000;
  in.inspectorOpen = true;
  in.helpOpen = true;
  in.inspectorLabel = L"Inspector";
  in.browserLabel = L"Browser";
  in.helpLabel = L"Help";
  for (int i = 0; i < 10; ++i) in.projectLabels.push_back(L"Project " + std::to_wstring(i + 1));
  for (auto _ : state) benchmark::DoNotOptimize(PlanFrameLayout(in, &FakeWidth));
}
BENCHMARK(PlanWithTenProjectTabs)->Unit(benchmark::kMicrosecond);

}  // namespace
