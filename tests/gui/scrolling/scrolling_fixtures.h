#pragma once
// Headless scrolling widgets: an input source whose touch flag, counters
// and bar thickness the test sets, repeat timers that only record what they
// were asked, a clock and tick signal the test steps, and a parent that
// counts the scroll events reaching it.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/signals/signal.h"
#include "gui/images/image_registry.h"
#include "gui/scrolling/repeat_timer.h"
#include "gui/scrolling/scroll_input.h"
#include "gui/widgets/window_application.h"
#include "tests/gui/widgets/widget_fixtures.h"

struct SteppedScrollInput : ScrollInputSource {
  SteppedScrollInput() { SetScrollInputSource(this); }
  ~SteppedScrollInput() override { SetScrollInputSource(nullptr); }
  bool LastInputFromTouch() override { return touch; }
  std::int32_t LeftPressCount() override { return leftPresses; }
  std::int32_t RightPressCount() override { return rightPresses; }
  std::int32_t GestureSequence() override { return gestures; }
  void ForgetRightPressWindow() override { ++rightPressesForgotten; }
  std::int32_t ScrollBarThickness(bool) override { return thickness; }

  bool touch = false;
  std::int32_t leftPresses = 1;
  std::int32_t rightPresses = 1;
  std::int32_t gestures = 1;
  int rightPressesForgotten = 0;
  std::int32_t thickness = 16;
};

// Every repeat timer made while installed writes its starts and stops here.
struct RecordedRepeatTimers {
  struct Record {
    std::vector<std::uint32_t> starts;
    int stops = 0;
    bool destroyed = false;
  };

  RecordedRepeatTimers() {
    current = this;
    SetRepeatTimerFactory(&Make);
  }
  ~RecordedRepeatTimers() {
    SetRepeatTimerFactory(nullptr);
    current = nullptr;
  }
  Record& Last() { return *records.back(); }

  std::vector<std::unique_ptr<Record>> records;
  static inline RecordedRepeatTimers* current = nullptr;

 private:
  struct Timer : RepeatTimer {
    explicit Timer(Record& r) : record(r) {}
    ~Timer() override { record.destroyed = true; }
    void Start(std::uint32_t periodMs) override { record.starts.push_back(periodMs); }
    void Stop() override { ++record.stops; }
    Record& record;
  };
  static std::unique_ptr<RepeatTimer> Make(Signal&) {
    current->records.push_back(std::make_unique<Record>());
    return std::make_unique<Timer>(*current->records.back());
  }
};

// The application's clock and 25 ms tick, stepped by the test.
struct SteppedApplication : WindowApplication {
  SteppedApplication() { SetCurrentWindowApplication(this); }
  ~SteppedApplication() override { SetCurrentWindowApplication(nullptr); }
  Signal* TickSignal() override { return &tick; }
  std::uint32_t NowMs() override { return now; }

  Signal tick;
  std::uint32_t now = 10000;
};

// A parent that counts the scroll events and takes them.
class ScrollEventSink : public Widget {
 public:
  bool HandleEvent(WidgetEvent& e) override {
    if (e.code != kEventScrollChanged) return false;
    ++scrollEvents;
    lastSource = e.data1;
    return true;
  }
  int scrollEvents = 0;
  std::uintptr_t lastSource = 0;
};

// A window, a root that counts scroll events, and an image registry.
struct ScrollingTree {
  ScrollingTree() {
    SetCurrentImageRegistry(&registry);
    root.SetRect({0, 0, 800, 600});
    root.AttachToWindow(&window);
  }
  ~ScrollingTree() { SetCurrentImageRegistry(nullptr); }

  ImageRegistry registry;
  FakeWindow window;
  ScrollEventSink root;
};
