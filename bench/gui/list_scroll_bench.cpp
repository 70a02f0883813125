// One frame of a list of a million virtual rows: a scroll by one row and
// the paint of what is visible, at the top, the middle and the end. The
// cost must not grow with the position.
#include <benchmark/benchmark.h>

#include "gui/painter/painter.h"
#include "gui/scrolling/list_control.h"
#include "gui/widgets/widget_window.h"

namespace {

constexpr std::int32_t kVirtualRows = 1000000;
constexpr Rect kListRect{0, 0, 400, 600};

struct QuietWindow : WidgetWindow {
  bool IsWindowShown() const override { return true; }
  void InvalidateClient(const Rect&) override {}
  void CaptureSystemMouse() override {}
  void ReleaseSystemMouse() override {}
  void PostRehover() override {}
  void TakeSystemFocus() override {}
  bool HandleCommand(int) override { return false; }
  bool CursorClientPosition(Point&) override { return false; }
  std::uint32_t ModifierFlags() override { return 0; }
  void DiscardPendingClicks(const Rect&) override {}
};

// Rows whose drawing is a checksum, so that only the list's own walk is
// measured.
class ChecksumList : public ListControl {
 public:
  void PaintRow(Painter&, std::int32_t row, bool selected, const Rect& rowRect, const Rect&) override {
    checksum += row + rowRect.y + (selected ? 1 : 0);
  }
  std::int64_t checksum = 0;
};

void ScrollFrame(benchmark::State& state, double where) {
  QuietWindow window;
  Widget root;
  root.SetRect(kListRect);
  root.AttachToWindow(&window);
  ChecksumList list;
  list.SetParent(&root);
  list.virtualRowCount = kVirtualRows;
  list.SetRect(kListRect);
  const auto start = static_cast<std::int32_t>((kVirtualRows * 16.0 - kListRect.height - 32) * where);
  list.SetScrollPosition(start);
  Painter painter;
  std::int32_t step = 16;
  for (auto _ : state) {
    list.SetScrollPosition(list.ScrollPosition() + step);
    step = -step;
    list.Paint(painter, kListRect);
    benchmark::DoNotOptimize(list.checksum);
  }
  state.SetLabel("rows from " + std::to_string(start / 16));
}

}  // namespace

BENCHMARK_CAPTURE(ScrollFrame, top, 0.0);
BENCHMARK_CAPTURE(ScrollFrame, middle, 0.5);
BENCHMARK_CAPTURE(ScrollFrame, end, 1.0);
