// The exit wait dialog on the virtual display, on the heartbeat and a clock
// the test drives: it shows the ReWire lines until ReWire may close, then
// the plug-in line, and ends itself with IDCANCEL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/signals/signal_queue.h"
#include "dialogs/app/exit_dialog.h"
#include "tests/dialogs/dialog_test_window_win32.h"
#include "tests/gui/windows/dialog_steps_win32.h"

using namespace tarvik_test;

namespace {

class ExitDialogTest : public DialogWindowTest {
 protected:
  ExitWaitState State() {
    return {[this] { return reWireMayClose; }, [this] { return loaderBusy; }, [this] { return now; }};
  }
  // A heartbeat some time after the last one, delivered at once.
  void Beat(std::uint32_t afterMs) {
    now += afterMs;
    tick.Emit();
    SignalQueue::DeliverPending();
  }
  std::vector<std::wstring> Lines(const ExitDialog& dialog) {
    return {dialog.FirstLine().GetText(), dialog.SecondLine().GetText()};
  }

  Signal tick;
  bool reWireMayClose = false;
  bool loaderBusy = true;
  std::uint32_t now = 5000;
};

TEST_F(ExitDialogTest, ItWaitsForReWireThenForThePluginsAndEndsWithCancel) {
  ExitDialog dialog(State(), &tick);
  std::vector<std::vector<std::wstring>> seen;
  bool stillOpenAfterQuickBeat = false;
  DialogSteps steps({
      [&] { seen.push_back(Lines(dialog)); },
      [&] {
        reWireMayClose = true;
        Beat(300);  // too soon for a look
        seen.push_back(Lines(dialog));
        Beat(201);
        seen.push_back(Lines(dialog));
      },
      [&] {
        loaderBusy = false;
        Beat(100);
        stillOpenAfterQuickBeat = IsWindowVisible(H(dialog)) != FALSE;
        Beat(401);
      },
  });
  EXPECT_EQ(RunModalDialog(dialog, main.get()), IDCANCEL);
  EXPECT_TRUE(stillOpenAfterQuickBeat);
  const std::vector<std::wstring> reWire = {L"Waiting for the ReWire system to close.",
                                            L"Please close all ReWire device windows."};
  const std::vector<std::wstring> plugins = {L"Waiting for plugins to close.", L""};
  EXPECT_EQ(seen, (std::vector<std::vector<std::wstring>>{reWire, reWire, plugins}));
  EXPECT_TRUE(DialogSteps::Done());
}

}  // namespace
