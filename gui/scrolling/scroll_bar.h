#pragma once
// The scroll bar of the editors' timelines and zoom sliders: a
// ScrollBarBase whose every user step is wrapped in the owner hooks
// (BeginChange, then OnChanged), whose track clicks move one line, whose
// wheel moves by the notches themselves, and whose thumb drag the right
// button cancels. With returnToZero it springs back to position 0 at the
// end of each change. Ctrl+presses are offered to OnCtrlPress first. The
// end buttons show the skin's plus and minus icons.

#include "gui/scrolling/scroll_bar_base.h"

class ScrollBar : public ScrollBarBase {
 public:
  ScrollBar();
  ~ScrollBar() override;

  bool OnLeftDown(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  void BeginChange() override;
  void LineUp() override;
  void LineDown() override;
  void PageUp() override;
  void PageDown() override;
  void ScrollByNotches(float notches) override;
  // A press with Ctrl held; true takes it from the bar.
  virtual bool OnCtrlPress(WidgetEvent& /*event*/) { return false; }

  std::int64_t PositionAtChange() const { return positionAtChange_; }

  bool returnToZero = false;

 private:
  // One user step to the wanted position, inside the hooks.
  void StepTo(std::int64_t wanted);

  std::int64_t positionAtChange_ = 0;
};
