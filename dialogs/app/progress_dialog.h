#pragma once
// The Progress dialog of a long operation (windows tree): a modeless window
// with the record's text and a bar, opened by the record once the projected
// total is long, closed when the record goes. It has no buttons; nothing is
// cancelled through it. The operation gives the GUI thread no time while it
// runs, so the dialog repaints only when the record makes it (the queued
// signals held back meanwhile).

#include <string>

#include "core/progress_task.h"
#include "dialogs/app/progress_bar.h"
#include "gui/controls/static_text_control.h"
#include "gui/windows/window_base.h"

class ProgressDialog final : public WindowBase, public ProgressView {
 public:
  static constexpr int kResourceId = 1051;
  static constexpr int kTextId = 2578;
  static constexpr int kBarId = 2577;

  // Owned by the main window when there is one; not shown yet.
  ProgressDialog();

  // Shows the text, centred over the main window (or the primary screen).
  void Open(const std::wstring& text);

  void ShowText(const std::wstring& text) override;
  void ShowFraction(double fraction) override;
  void PaintBackground(Painter& painter, const Rect& rect) override;

  const ProgressBarFill& Bar() const { return bar_; }
  // The repaints the bar asked for so far.
  int BarRepaints() const { return barRepaints_; }
  const StaticTextControl& Text() const { return text_; }

 private:
  void ReadBar();
  void ForceRepaint();

  StaticTextControl text_;
  ProgressBarFill bar_;
  int barRepaints_ = 0;
};
