// Headless trees have no window manager: mouse input, counters that never
// move, bars of the smallest thickness.
#include "gui/scrolling/scroll_input.h"

namespace {

class HeadlessScrollInput : public ScrollInputSource {
 public:
  bool LastInputFromTouch() override { return false; }
  std::int32_t LeftPressCount() override { return 1; }
  std::int32_t GestureSequence() override { return 1; }
  void ForgetRightPressWindow() override {}
  std::int32_t ScrollBarThickness(bool) override { return ClampScrollBarThickness(0); }
};

}  // namespace

ScrollInputSource& PlatformScrollInput() noexcept {
  static HeadlessScrollInput source;
  return source;
}
