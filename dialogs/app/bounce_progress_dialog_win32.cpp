/*
 * Turns the fractions reported to a progress task into a modeless window with a bar, and keeps
 * messages moving while the render runs. The task's view passes each fraction to OnProgress, which
 * calls Begin on the first one below 1 and End at 1; the button, Escape and hiding call End early.
 * The flags begun_ and ended_ let each of the two run at most once per object.
 */
#include "dialogs/app/bounce_progress_dialog.h"

#include <windows.h>

#include "dialogs/app/progress_bar_paint.h"
#include "gui/windows/remembered_position.h"
#include "gui/windows/window_manager.h"

namespace {

RememberedPosition lastPosition;

HWND AsHwnd(void* hwnd) { return static_cast<HWND>(hwnd); }

}  // namespace

// The record's view: every new fraction goes to the dialog.
class BounceProgressDialog::Follower final : public ProgressView {
 public:
  explicit Follower(BounceProgressDialog& dialog) : dialog_(dialog) {}
  void ShowText(const std::wstring& /*text*/) override {}
  void ShowFraction(double fraction) override { dialog_.OnProgress(fraction); }

 private:
  BounceProgressDialog& dialog_;
};

BounceProgressDialog::BounceProgressDialog() : WindowBase(nullptr, kResourceId, 0) {
  task_.AttachView(std::make_unique<Follower>(*this));
}

BounceProgressDialog::~BounceProgressDialog() {
  // A caller that gives up without reporting 1 still gets the main window enabled again.
  if (begun_ && !ended_) End();
}

void BounceProgressDialog::OnProgress(double fraction) {
  if (ended_) return;
  if (fraction >= 1.0) {
    bar_.MoveTo(fraction);
    if (begun_) End();
    ended_ = true;
    return;
  }
  if (!begun_) Begin();
  if (bar_.MoveTo(fraction) && RepaintProgressBar(*this, bar_)) ++barRepaints_;
}

void BounceProgressDialog::Begin() {
  begun_ = true;
  // Without a window the fractions still reach the bar, but nothing is shown or disabled.
  if (Hwnd() == nullptr) return;
  CenterOnMainWindow();
  lastPosition.MoveThere(Hwnd());
  Rect rect;
  GetControlPosition(kBarId, rect);
  bar_.SetRect(rect);
  WindowManager* manager = CurrentWindowManager();
  WindowBase* main = manager != nullptr ? manager->mainWindow : nullptr;
  // A main window that was already disabled is not noted, so End does not enable what something
  // else had disabled.
  if (main != nullptr && main->Hwnd() != nullptr && IsWindowEnabled(AsHwnd(main->Hwnd()))) {
    disabledOwner_ = main->Hwnd();
    EnableWindow(AsHwnd(disabledOwner_), FALSE);
  }
  Show();
  RepaintWithSignalsHeld(*this);
}

void BounceProgressDialog::End() {
  ended_ = true;
  // OnProgress moves the bar to its final fraction before calling End, so a bar still below 1 here
  // means an early end.
  aborted_ = bar_.Drawn() < 1.0;
  lastPosition.Remember(Hwnd());
  // Enabled before hiding, because Windows cannot activate a disabled window and would bring
  // another program to the front.
  if (disabledOwner_ != nullptr) {
    EnableWindow(AsHwnd(disabledOwner_), TRUE);
    disabledOwner_ = nullptr;
  }
  WindowBase::Hide();
}

bool BounceProgressDialog::Hide() {
  // The close box hides a modeless dialog: the user ends the bounce.
  if (begun_ && !ended_) End();
  return WindowBase::Hide();
}

bool BounceProgressDialog::OnCommand(std::uintptr_t wParam, void* control) {
  const int id = LOWORD(wParam);
  if (id == kAbortId || id == IDCANCEL) {
    if (begun_ && !ended_) End();
    return true;
  }
  return WindowBase::OnCommand(wParam, control);
}

bool BounceProgressDialog::PumpMessages(std::uint32_t milliseconds) {
  const ULONGLONG until = GetTickCount64() + milliseconds;
  MSG message;
  for (;;) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        // PeekMessageW has taken WM_QUIT off the queue; posting it again lets the outer message
        // loop see it.
        PostQuitMessage(static_cast<int>(message.wParam));
        return aborted_;
      }
      if (Hwnd() != nullptr && IsDialogMessageW(AsHwnd(Hwnd()), &message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    const ULONGLONG now = GetTickCount64();
    if (now >= until) break;
    // Sleeps until input arrives or the rest of the time is over: with 20 of 50 ms gone, 30 at
    // most.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(until - now), QS_ALLINPUT);
  }
  return aborted_;
}

void BounceProgressDialog::PaintBackground(Painter& painter, const Rect& rect) {
  PaintProgressDialog(painter, {0, 0, ClientRect().width, ClientRect().height}, bar_, rect);
}

Point BounceProgressDialog::LastPosition() { return lastPosition.Position(); }

void BounceProgressDialog::ForgetLastPosition() { lastPosition.Forget(); }
