// A full Paint of the Tracks pane at 1920 x 1080 into a memory DIB, on the
// arrangement of 500 tracks and 20,000 events, at twenty scroll positions
// (goal 16 ms a paint). Prints the fastest, the median and the slowest.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/regions/tracks_bench_scene.h"
#include "gui/painter/painter.h"

int main() {
  using namespace tracks_bench;
  Scene scene;
  scene.Show();
  TracksRegion& pane = scene.Pane();
  const Rect all{0, 0, pane.RectRef().width, pane.RectRef().height};
  Painter painter;
  painter.InitMemory();
  painter.SetDibSize({all.width, all.height});
  painter.SetWidgetRect(all);
  // The whole pane, then the header column and the time area alone.
  const int header = pane.HeaderWidth();
  const struct {
    const char* name;
    Rect clip;
  } parts[] = {{"whole pane", all}, {"header column", {0, 0, header, all.height}},
               {"time area", {header, 0, all.width - header, all.height}}};
  for (const auto& part : parts) {
    std::vector<double> times;
    int top = 0;
    for (int round = 0; round < 4; ++round) {
      for (int step = 0; step < 20; ++step) {
        top = top + all.height / 2 > pane.ContentHeight() - all.height ? 0 : top + all.height / 2;
        pane.SetScrollTop(top);
        pane.Rebuild();
        {
          ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
          pane.ComputeRangeColumns(token);
        }
        const auto start = std::chrono::steady_clock::now();
        pane.Paint(painter, part.clip);
        GdiFlush();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      }
    }
    // The first round warms the pools and the fonts.
    times.erase(times.begin(), times.begin() + 20);
    std::sort(times.begin(), times.end());
    std::printf("Tracks pane Paint of the %s, %d x %d pane, %d paints: fastest %.2f ms, median %.2f ms, slowest %.2f ms\n",
                part.name, all.width, all.height, static_cast<int>(times.size()), times.front(),
                times[times.size() / 2], times.back());
  }
  painter.Finish();
  return 0;
}
