#pragma once
// The "Rendering Bounce Track" dialog (windows tree): a bar over the
// engine's offline render with an "Abort" button. It shows at the first
// report below 1 (a render already done shows nothing), runs over the
// main window, which it disables, and goes when the render reports 1 or the
// user presses Abort, Escape or the close box. It is made for one bounce.
// Where the user left it is remembered for the next bounce (not stored).

#include <cstdint>

#include "core/progress_task.h"
#include "dialogs/app/bounce_progress.h"
#include "dialogs/app/progress_bar.h"
#include "gui/windows/window_base.h"

class BounceProgressDialog final : public WindowBase, public BounceProgress {
 public:
  static constexpr int kResourceId = 1053;
  static constexpr int kBarId = 2616;
  static constexpr int kAbortId = 3;

  BounceProgressDialog();
  ~BounceProgressDialog() override;

  ProgressTask& Task() override { return task_; }
  // Handles messages for the time; true once the user ended the dialog
  // before the render was done.
  bool PumpMessages(std::uint32_t milliseconds) override;

  bool Aborted() const { return aborted_; }
  bool Ended() const { return ended_; }
  const ProgressBarFill& Bar() const { return bar_; }
  int BarRepaints() const { return barRepaints_; }

  bool Hide() override;
  bool OnCommand(std::uintptr_t wParam, void* control) override;
  void PaintBackground(Painter& painter, const Rect& rect) override;

  // The remembered top-left corner (x 32767 before the first bounce).
  static Point LastPosition();
  static void ForgetLastPosition();

 private:
  class Follower;
  void OnProgress(double fraction);
  void Begin();
  void End();

  ProgressTask task_{{}, nullptr};
  ProgressBarFill bar_;
  int barRepaints_ = 0;
  bool begun_ = false;
  bool ended_ = false;
  bool aborted_ = false;
  void* disabledOwner_ = nullptr;
};
