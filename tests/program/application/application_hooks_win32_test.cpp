// The hooks through which the window layer calls the started application:
// the program's activation with the drivers released while inactive, the
// system colours, and the modifier keys that reach the widget under the
// mouse without the mouse moving. Messages go to the real main window.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/application/main_window.h"
#include "core/signals/signal_queue.h"
#include "engine/playback/playback_engine.h"
#include "tests/program/application/application_fixture_win32.h"
#include "tests/gui/widgets/widget_fixtures.h"

namespace {

using tarvik_test::ApplicationLifecycleTest;

class ApplicationHooksTest : public ApplicationLifecycleTest {
 protected:
  // The engine thread stops so that posted commands stay in its queue.
  static int TakeQueuedReopens(PlaybackEngine& engine) {
    int reopens = 0;

    for (const EngineCommand* c = engine.Queue().Queued().First(); c != nullptr; c = engine.Queue().Queued().Next(c))
      if (c->kind == EngineCommandKind::ReopenDevices) ++reopens;
    engine.DispatchCommands();
    return reopens;
  }
};

struct SignalCounter {
  static void Hit(void* self) { ++static_cast<SignalCounter*>(self)->count; }
  int count = 0;
  SignalCallback callback{this, &Hit};
};

TEST_F(ApplicationHooksTest, ReleasedDriversReopenOnEveryActivationChange) {
  struct Case {
    const char* releaseDrivers;
    int reopensPerChange;
  };
  for (const Case c : {Case{"1", 1}, Case{"0", 0}}) {
    SCOPED_TRACE(c.releaseDrivers);
    PrepareDocuments({{"ReleaseDrivers", c.releaseDrivers}});
    auto application = MakeApplication();
    ASSERT_TRUE(application->Init());
    PlaybackEngine& engine = *application->GetPlaybackEngine();
    engine.RequestStop();
    engine.Stop();
    TakeQueuedReopens(engine);

    // Switching to another program and back.
    application->OnActivateApp(false);
    EXPECT_EQ(TakeQueuedReopens(engine), c.reopensPerChange);
    application->OnActivateApp(true);
    EXPECT_EQ(TakeQueuedReopens(engine), c.reopensPerChange);

    application->Exit();
  }
}

TEST_F(ApplicationHooksTest, ChangedSystemColoursRebuildTheLookOnce) {
  PrepareDocuments({});
  auto application = MakeApplication();
  ASSERT_TRUE(application->Init());
  SignalQueue::DeliverPending();
  SignalCounter appearance;
  appearance.callback.ConnectTo(application->AppearanceChanged);
  SendMessageW(static_cast<HWND>(application->GetMainWindow()->Hwnd()), WM_SYSCOLORCHANGE, 0, 0);
  SignalQueue::DeliverPending();
  EXPECT_EQ(appearance.count, 1);
  application->Exit();
}

TEST_F(ApplicationHooksTest, ModifierKeysReachTheWidgetUnderTheMouseOncePerPress) {
  PrepareDocuments({});
  auto application = MakeApplication();
  ASSERT_TRUE(application->Init());
  SignalQueue::DeliverPending();
  MainWindow& window = *application->GetMainWindow();
  ASSERT_NE(window.RootWidget(), nullptr);
  std::vector<std::string> log;
  LoggingWidget widget{"w", log, {0, 0, 40, 40}};
  widget.SetParent(window.RootWidget());
  // The mouse rests over the widget.
  const HWND hwnd = static_cast<HWND>(window.Hwnd());
  POINT rest{10, 10};
  ClientToScreen(hwnd, &rest);
  SetCursorPos(rest.x, rest.y);
  Widget::SetHovered(&widget);
  const auto moves = [&log] {
    int n = 0;
    for (const std::string& entry : log) n += entry.rfind("w:move@", 0) == 0 ? 1 : 0;
    return n;
  };
  struct Press {
    WPARAM key;
    bool repeat;
    int moves;
  };
  // Shift, Ctrl and Alt are resent as a mouse move; their auto-repeat and
  // other keys are not.
  for (const Press p : {Press{VK_CONTROL, false, 1}, Press{VK_CONTROL, true, 0}, Press{VK_SHIFT, false, 1},
                        Press{VK_MENU, false, 1}, Press{'A', false, 0}}) {
    SCOPED_TRACE(p.key);
    log.clear();
    const LPARAM repeatBit = p.repeat ? (1 << 30) : 0;
    SendMessageW(hwnd, p.key == VK_MENU ? WM_SYSKEYDOWN : WM_KEYDOWN, p.key, 1 | repeatBit);
    EXPECT_EQ(moves(), p.moves);
    EXPECT_EQ(Widget::Hovered(), &widget);
  }
  Widget::SetHovered(nullptr);
  widget.SetParent(nullptr);
  application->Exit();
}

}  // namespace
