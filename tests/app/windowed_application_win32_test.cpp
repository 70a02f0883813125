// The application base joined to the window layer, with the process
// services made the way the program's entry point makes them.
#include "app/platform/windowed_application.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "app/platform/platform.h"
#include "core/signals/signal.h"
#include "core/signals/signal_queue.h"
#include "gui/windows/window_base.h"
#include "gui/windows/window_class_record.h"
#include "gui/windows/window_manager.h"
#include "tests/support/wait_until.h"

namespace {

class WindowedTestApplication : public WindowedApplication {
 public:
  WindowedTestApplication() : WindowedApplication(L"", L"TarvikTest") {}
  bool Init() override { return true; }
  void Exit() override {}
  bool QueryClose(int) override { return allowClose; }
  void OnKeyAfter(int key, int) override { lastKeyAfter = key; }
  bool allowClose = false;
  int lastKeyAfter = 0;
};

class HeartbeatWindowType : public WindowClassRecord {
 public:
  HeartbeatWindowType() : WindowClassRecord("TarvikTestHeartbeat", 0, false) {}
  WindowBase* Create() override { return nullptr; }
};

void PumpOnce() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    SignalQueue::DeliverPending();
  }
  Sleep(2);
}

TEST(WindowedApplication, IsTheWindowLayersApplicationAndItsHeartbeatReachesTheMainWindow) {
  PlatformGuiMakers makers;
  makers.windowManager = [] { return std::shared_ptr<void>(MakeCurrentWindowManager()); };
  {
    Platform platform(makers);
    ASSERT_NE(CurrentWindowManager(), nullptr);
    WindowedTestApplication application;
    WindowApplication& windowLayer = CurrentWindowApplication();
    ASSERT_EQ(&windowLayer, static_cast<WindowApplication*>(&application));
    // The window layer's questions reach the application's hooks.
    windowLayer.OnKeyAfter(65, 0);
    EXPECT_EQ(application.lastKeyAfter, 65);
    EXPECT_EQ(windowLayer.TickSignal(), application.ApplicationBase::TickSignal());
    windowLayer.Quit();
    EXPECT_FALSE(application.IsQuitting());  // QueryClose said no

    HeartbeatWindowType type;
    auto* window = new WindowBase(&type, 0, 0);
    window->SetFrameRect({10, 10, 200, 120});
    ASSERT_TRUE(window->Show());
    int ticks = 0;
    SignalCallback listener(&ticks, [](void* count) { ++*static_cast<int*>(count); });
    listener.ConnectTo(*application.TickSignal());
    application.SetMainWindow(window->Hwnd());
    application.StartWakeTimer();
    // Unanswered, a wake message is posted again only after a second: three
    // ticks well within that show every one was answered.
    EXPECT_TRUE(tarvik_test::WaitUntil([&] { return ticks >= 3; }, 900, PumpOnce));
    application.StopWakeTimer();
    application.SetMainWindow(nullptr);
    listener.Close();
  }
  EXPECT_EQ(CurrentWindowManager(), nullptr);
}

}  // namespace
