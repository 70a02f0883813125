#include "gui/scrolling/repeat_timer.h"

#include "core/threads/timer.h"

namespace {

class ThreadRepeatTimer : public RepeatTimer {
 public:
  explicit ThreadRepeatTimer(Signal& listener) { timer_.Connect(listener); }
  ~ThreadRepeatTimer() override { timer_.Stop(); }
  void Start(std::uint32_t periodMs) override { timer_.Start(periodMs); }
  void Stop() override { timer_.Stop(); }

 private:
  Timer timer_{Timer::kOwnThread | Timer::kPeriodic};
};

std::unique_ptr<RepeatTimer> MakeThreadRepeatTimer(Signal& listener) {
  return std::make_unique<ThreadRepeatTimer>(listener);
}

RepeatTimerFactory factory = nullptr;

}  // namespace

std::unique_ptr<RepeatTimer> MakeRepeatTimer(Signal& listener) {
  return (factory != nullptr ? factory : MakeThreadRepeatTimer)(listener);
}

void SetRepeatTimerFactory(RepeatTimerFactory newFactory) noexcept { factory = newFactory; }
