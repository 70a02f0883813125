// The loading dialog as the instance loader drives it on a virtual display:
// shown for a pass that loads or lasts longer than 100 ms (on the test's
// clock), with the plug-in's name, gone when the pass ends, placed where
// the user last moved it.
#include <gtest/gtest.h>

#include "tests/gui/windows/window_fixtures_win32.h"

#include <optional>
#include <set>
#include <string>

#include "devices/hosting/dialogs/plugin_load_dialog.h"
#include "tests/devices/hosting/instances/loader_test_fixture.h"

using namespace tarvik_test;

namespace {

// What the test saw of the real dialog while a pass ran.
struct SeenLoadDialog {
  bool shown = false;
  std::set<std::wstring> texts;
  RECT firstFrame{};
  // Where the "user" moves the dialog before the pass ends, when set.
  std::optional<POINT> moveTo;
};

// The real dialog, watched at its showing, at every text it shows and at
// its hiding.
class WatchedLoadDialog : public PluginLoadDialog {
 public:
  WatchedLoadDialog(InstanceLoader& loader, SeenLoadDialog& seen) : PluginLoadDialog(loader), seen_(seen) {
    textWatch_.SetPriority(0);
    textWatch_.ConnectTo(loader.ProgressChanged);
  }
  bool Show() override {
    const bool shown = PluginLoadDialog::Show();
    if (!seen_.shown) GetWindowRect(static_cast<HWND>(Hwnd()), &seen_.firstFrame);
    seen_.shown = seen_.shown || (shown && IsWindowVisible(static_cast<HWND>(Hwnd())));
    Record();
    return shown;
  }
  bool Hide() override {
    Record();
    if (seen_.moveTo)
      SetWindowPos(static_cast<HWND>(Hwnd()), nullptr, seen_.moveTo->x, seen_.moveTo->y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER);
    return PluginLoadDialog::Hide();
  }

 private:
  // Queued after the dialog's own listener: sees the text it set.
  static void RecordThunk(void* owner) { static_cast<WatchedLoadDialog*>(owner)->Record(); }
  void Record() {
    if (IsShown()) seen_.texts.insert(Text().GetText());
  }
  SeenLoadDialog& seen_;
  SignalCallback textWatch_{this, &RecordThunk};
};

class PluginLoadDialogTest : public InstanceLoaderTest {
 protected:
  PluginLoadDialogTest() {
    SetCurrentWindowManager(&manager_);
    SetCurrentWindowApplication(&app_);
    main_ = std::make_unique<TaggedWindow>(&class_, kWindowMain | kWindowResizable);
    main_->SetFrameRect({200, 150, 600, 400});
    main_->Show();
    PluginLoadDialog::ForgetLastPosition();
    services.makeDialog = [this](InstanceLoader& loader) { return std::make_unique<WatchedLoadDialog>(loader, seen_); };
  }
  ~PluginLoadDialogTest() override {
    // The base's end-of-test pass may show the dialog once more.
    if (!token.IsHeld()) token.AcquireExclusive();
    token.Release();
    loader.ClearForExit();
    PumpUntilIdle();
    token.AcquireExclusive();
    main_.reset();
    SetCurrentWindowApplication(nullptr);
    SetCurrentWindowManager(nullptr);
  }

  // Runs a pass on a new arrangement; the tick comes `tickAfterMs` after
  // its start.
  SeenLoadDialog RunPass(bool loads, std::uint32_t tickAfterMs, std::optional<POINT> moveTo = std::nullopt) {
    Arrangement* played = AddArrangement(*a);
    if (loads) AddTrack(*played, 0, AddPluginMap(GAIN_DLL, 0));
    seen_ = SeenLoadDialog{};
    seen_.moveTo = moveTo;
    const std::uint32_t start = services.now;
    const int wakes = services.wakes;
    // Each hand-over waits until the delivery that ran it has ended, so the
    // dialog's queued text updates see the progress of that hand-over.
    services.gateHandOvers = true;
    loader.SetArrangement(token, played);
    token.Release();
    EXPECT_TRUE(WaitUntil([&] { return services.wakes > wakes; }));
    services.now = start + tickAfterMs;
    services.tick.Emit();
    EXPECT_TRUE(PumpUntilIdle([] { PumpMessages(1); }));
    services.gateHandOvers = false;
    token.AcquireExclusive();
    EXPECT_EQ(loader.LoadDialog(), nullptr);
    EXPECT_EQ(FindWindowW(nullptr, L"Initializing Plugins"), nullptr) << "the window is gone with the pass";
    return seen_;
  }

  SeenLoadDialog seen_;
  WindowManager manager_;
  RecordingApplication app_;
  TaggedWindowType class_;
  std::unique_ptr<TaggedWindow> main_;
};

TEST_F(PluginLoadDialogTest, ShownForLoadsAndSlowPassesOnly) {
  struct Case {
    const char* name;
    bool loads;
    std::uint32_t tickAfterMs;
    bool shown;
  };
  const Case cases[] = {{"nothing to load, 100 ms", false, 100, false},
                        {"nothing to load, 101 ms", false, 101, true},
                        {"a plug-in to load", true, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunPass(c.loads, c.tickAfterMs).shown, c.shown);
  }
}

TEST_F(PluginLoadDialogTest, ShowsThePluginsNameCentredOverTheMainWindow) {
  const SeenLoadDialog seen = RunPass(true, 0);
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.texts.count(L"Loading Gain"), 1u);
  const Rect& main = main_->FrameRect();
  const int centreX = (seen.firstFrame.left + seen.firstFrame.right) / 2;
  const int centreY = (seen.firstFrame.top + seen.firstFrame.bottom) / 2;
  EXPECT_NEAR(centreX, main.x + main.width / 2, 1);
  EXPECT_NEAR(centreY, main.y + main.height / 2, 1);
}

TEST_F(PluginLoadDialogTest, TheNextPassShowsItWhereTheUserMovedIt) {
  RunPass(true, 0, POINT{40, 30});
  EXPECT_EQ(PluginLoadDialog::LastPosition(), (Point{40, 30}));
  const SeenLoadDialog second = RunPass(true, 0);
  ASSERT_TRUE(second.shown);
  EXPECT_EQ(second.firstFrame.left, 40);
  EXPECT_EQ(second.firstFrame.top, 30);
}

TEST_F(PluginLoadDialogTest, AProgressChangeWhileHiddenLeavesItAlone) {
  PluginLoadDialog dialog(loader);
  ASSERT_TRUE(dialog.Show());
  EXPECT_EQ(dialog.Text().GetText(), loader.ProgressText());
  ASSERT_TRUE(dialog.Hide());
  dialog.Text().SetText(L"kept");
  loader.ProgressChanged.Emit();
  SignalQueue::DeliverPending();
  EXPECT_EQ(dialog.Text().GetText(), L"kept");

  ASSERT_TRUE(dialog.Show());
  EXPECT_EQ(dialog.Text().GetText(), loader.ProgressText());
}

}  // namespace
