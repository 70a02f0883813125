// The bounce dialog under the transport controller's bounce run, on the
// virtual display: it shows once the render has started and is not done
// yet, keeps the main window disabled meanwhile, goes by itself when the
// render reports 1, and Abort or the close box stop the render.
#include <gtest/gtest.h>

#include "dialogs/app/bounce_progress_dialog.h"
#include "engine/transport/transport_controller.h"
#include "tests/dialogs/dialog_test_window_win32.h"
#include "tests/engine/transport/transport_test_host.h"

using namespace tarvik_test;

namespace {

class BounceProgressDialogTest : public DialogWindowTest {
 protected:
  BounceProgressDialogTest() {
    gClockMs = 1000;
    host.bounceTask = [this]() -> ProgressTask& { return dialog.Task(); };
  }
  ~BounceProgressDialogTest() override { host.rig.engine.Stop(); }
  PlaybackEngine& engine() { return host.rig.engine; }
  void StartEngine() { ASSERT_TRUE(host.StartEngineForRender()); }
  // Whether the dialog shows over the disabled main window now.
  bool ShownOverDisabledMain() const { return IsWindowVisible(H(dialog)) && !IsWindowEnabled(H(*main)); }

  TransportTestHost host;
  TransportController controller{host};
  BounceProgressDialog dialog;
};

TEST_F(BounceProgressDialogTest, ItFollowsTheRenderAndEndsWhenTheRenderIsDone) {
  StartEngine();
  bool shown = false;
  host.pump = [&](int pump) {
    engine().SetOfflineProgress(pump < 3 ? 0.25f * float(pump) : 1.0f);
    shown = shown || ShownOverDisabledMain();
    return dialog.PumpMessages(1);
  };
  EXPECT_TRUE(controller.RunBounceProgress());
  EXPECT_TRUE(shown);
  EXPECT_TRUE(dialog.Ended());
  EXPECT_FALSE(dialog.Aborted());
  EXPECT_FALSE(IsWindowVisible(H(dialog)));
  EXPECT_TRUE(IsWindowEnabled(H(*main)));
  EXPECT_FALSE(engine().OfflineCancelled());
  EXPECT_GT(dialog.Bar().BarRect().width, 300);
  EXPECT_LE(dialog.BarRepaints(), 2);  // 0.25 and 0.5
}

TEST_F(BounceProgressDialogTest, ARenderDoneBeforeTheWaitShowsNothing) {
  StartEngine();
  bool shown = false;
  host.pump = [&](int) {
    engine().SetOfflineProgress(1.0f);
    shown = shown || IsWindowVisible(H(dialog));
    return dialog.PumpMessages(1);
  };
  EXPECT_TRUE(controller.RunBounceProgress());
  EXPECT_FALSE(shown);
  EXPECT_FALSE(IsWindowVisible(H(dialog)));
  EXPECT_FALSE(dialog.Aborted());
}

void PressAbort(HWND d) {
  PostMessageW(d, WM_COMMAND, MAKEWPARAM(BounceProgressDialog::kAbortId, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(d, BounceProgressDialog::kAbortId)));
}
void PressCloseBox(HWND d) { PostMessageW(d, WM_SYSCOMMAND, SC_CLOSE, 0); }

class BounceEndedByTheUserTest : public BounceProgressDialogTest,
                                 public ::testing::WithParamInterface<void (*)(HWND)> {};

TEST_P(BounceEndedByTheUserTest, TheRenderIsStoppedAndTheBounceFails) {
  StartEngine();
  host.pump = [&](int pump) {
    if (engine().OfflineCancelled()) {
      engine().SetOfflineProgress(1.0f);  // the render stops and reports its end
    } else {
      engine().SetOfflineProgress(0.4f);
      if (pump == 2) GetParam()(H(dialog));
    }
    return dialog.PumpMessages(5);
  };
  EXPECT_FALSE(controller.RunBounceProgress());
  EXPECT_TRUE(dialog.Aborted());
  EXPECT_TRUE(engine().OfflineCancelled());
  EXPECT_FALSE(IsWindowVisible(H(dialog)));
  EXPECT_TRUE(IsWindowEnabled(H(*main)));
}

INSTANTIATE_TEST_SUITE_P(AbortAndCloseBox, BounceEndedByTheUserTest, ::testing::Values(&PressAbort, &PressCloseBox));

}  // namespace
