#pragma once
// Real top-level windows for tests on the virtual display: a window manager
// and an application stand-in that records the hooks, a window type whose
// factory makes tagged windows, and a message pump.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "core/setup/ini_file.h"
#include "core/signals/signal.h"
#include "core/signals/signal_queue.h"
#include "gui/widgets/widget.h"
#include "gui/widgets/window_application.h"
#include "gui/windows/window_base.h"
#include "gui/windows/window_class_record.h"
#include "gui/windows/window_manager.h"

inline HWND H(const WindowBase& w) { return static_cast<HWND>(w.Hwnd()); }

inline void PumpMessages(int rounds = 5) {
  for (int i = 0; i < rounds; ++i) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(5);
  }
}

// Shows the window at the frame with the widget as its root, filling the
// client area.
inline void ShowRootInWindow(WindowBase& window, Widget& root, const Rect& frame) {
  window.SetFrameRect(frame);
  window.Show();
  PumpMessages();
  const Rect& client = window.ClientRect();
  root.SetRect({0, 0, client.width, client.height});
  window.SetRootWidget(&root);
}

// Delivers the queued signals and messages a few rounds, then paints.
inline void SettleWindow(WindowBase& window) {
  for (int i = 0; i < 4; ++i) {
    SignalQueue::DeliverPending();
    PumpMessages(2);
  }
  window.UpdateNow();
}

struct RecordingApplication : WindowApplication {
  bool OnUnhandledKeyDown(int key, int) override {
    log.push_back("app:unhandled" + std::to_string(key));
    return false;
  }
  void OnKeyAfter(int key, int) override { log.push_back("app:after" + std::to_string(key)); }
  void Quit() override { ++quits; }
  Signal* TickSignal() override { return &tick; }
  void OnWakeMessage() override {
    ++wakes;
    WindowApplication::OnWakeMessage();
  }

  std::vector<std::string> log;
  int quits = 0;
  int wakes = 0;
  Signal tick;
};

// A window that keeps a tag of its own in its settings.
class TaggedWindow : public WindowBase {
 public:
  TaggedWindow(WindowClassRecord* cls, std::uint32_t flags) : WindowBase(cls, 0, flags) {}
  bool LoadSettings(IniFile& ini, std::string_view section) override {
    tag = ini.GetValue(section, "Tag").value_or("");
    return true;
  }
  bool SaveSettings(IniFile& ini, std::string_view section) override { return ini.SetValue(section, "Tag", tag); }

  std::string tag;
};

class TaggedWindowType : public WindowClassRecord {
 public:
  explicit TaggedWindowType(std::uint32_t flags = kWindowResizable)
      : WindowClassRecord("TarvikTestTagged", 0, true), flags_(flags) {}
  WindowBase* Create() override { return new TaggedWindow(this, flags_); }
  TaggedWindow* Make(const std::string& tag) {
    auto* w = static_cast<TaggedWindow*>(Create());
    w->tag = tag;
    return w;
  }

 private:
  std::uint32_t flags_;
};

class PlainWindowType : public WindowClassRecord {
 public:
  explicit PlainWindowType(const char* name) : WindowClassRecord(name, 0, false) {}
  WindowBase* Create() override { return nullptr; }
};

// The manager and the application stand-in, installed for one test.
class WindowTestBase : public ::testing::Test {
 protected:
  WindowTestBase() {
    SetCurrentWindowManager(&manager);
    SetCurrentWindowApplication(&app);
  }
  ~WindowTestBase() override {
    SetCurrentWindowApplication(nullptr);
    SetCurrentWindowManager(nullptr);
  }

  WindowManager manager;
  RecordingApplication app;
};
