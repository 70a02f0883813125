#include "core/threads/timer.h"

#include <algorithm>

#include "core/platform/thread_services.h"
#include "core/threads/timer_platform.h"
#include "core/threads/timer_thread.h"

namespace {

std::atomic<std::uint32_t> multimediaResolution{1};

// Every timer in window mode; used on the GUI thread only.
IntrusiveList<Timer, WindowTimerTag>& WindowTimers() {
  static IntrusiveList<Timer, WindowTimerTag>* const timers = new IntrusiveList<Timer, WindowTimerTag>;
  return *timers;
}

}  // namespace

void SetMultimediaTimerResolution(std::uint32_t milliseconds) noexcept {
  multimediaResolution.store(std::max<std::uint32_t>(milliseconds, 1));
}

std::uint32_t MultimediaTimerResolution() noexcept { return multimediaResolution.load(); }

Timer::Timer(std::uint32_t mode) : mode_(mode) {
  tick_.SetEnabled(false);
  if (mode_ & kWindow) WindowTimers().PushFront(this);
  if (mode_ & kOwnThread) thread_ = std::make_unique<TimerThread>(*this);
}

Timer::~Timer() {
  tick_.SetEnabled(false);
  Stop();
  IntrusiveList<Timer, WindowTimerTag>::Unlink(this);
  thread_.reset();
}

void Timer::Connect(Signal& listener) {
  tick_.SetEnabled(true);
  listener.ConnectTo(tick_);
}

void Timer::Start(std::uint32_t periodMs) {
  if (mode_ & kOwnThread) {
    if (thread_->IsCurrentThread()) {
      // From inside a tick: the running loop carries on with the new period.
      period_.store(periodMs);
      active_.store(true);
      return;
    }
    Stop();  // also joins a thread that ended after a one-shot tick
    period_.store(periodMs);
    active_.store(true);
    if (!thread_->Start()) active_.store(false);
    return;
  }
  // A multimedia timer also waits here for a one-shot callback that may still
  // be finishing, so that it cannot touch the new run.
  if (active_.load() || (mode_ & kMultimedia)) Stop();
  period_.store(periodMs);
  active_.store(true);
  std::uint64_t id = 0;
  if (mode_ & kWindow) {
    id = TimerPlatform::StartWindowTimer(periodMs);
  } else if (mode_ & kMultimedia) {
    const std::uint32_t resolution = MultimediaTimerResolution();
    id = TimerPlatform::StartMultimediaTimer(*this, std::max(periodMs, resolution), resolution, IsPeriodic());
  }
  id_.store(id);
  if (id == 0) active_.store(false);
}

void Timer::Stop() {
  const bool wasActive = active_.exchange(false);
  if (mode_ & kOwnThread) {
    // On its own thread the loop ends after this tick.
    if (!thread_->IsCurrentThread()) thread_->Stop();
    return;
  }
  if (mode_ & kWindow) {
    if (!wasActive) return;
    TimerPlatform::KillWindowTimer(id_.exchange(0));
  } else if (mode_ & kMultimedia) {
    // A one-shot callback clears active itself, so wait for a running
    // callback whether or not the timer was still active.
    if (const std::uint64_t id = id_.exchange(0); id != 0) TimerPlatform::KillMultimediaTimer(id);
    WaitForMultimediaCallback();
  }
}

void Timer::WaitForMultimediaCallback() const {
  if (inCallback_.load() && callbackThread_.load() == CurrentThreadId()) return;  // from inside OnTick
  while (inCallback_.load()) SleepMilliseconds(5);
}

void Timer::Fire() {
  tick_.Emit();
  OnTick();
}

void Timer::HandleWindowTimer(std::uint64_t id) {
  Timer* timer = nullptr;
  IntrusiveList<Timer, WindowTimerTag>& timers = WindowTimers();
  for (Timer* candidate = timers.First(); candidate != nullptr; candidate = timers.Next(candidate)) {
    if (candidate->id_.load() == id) {
      timer = candidate;
      break;
    }
  }
  if (timer == nullptr || !timer->active_.load()) return;
  if (!timer->IsPeriodic()) {
    TimerPlatform::KillWindowTimer(timer->id_.exchange(0));
    timer->active_.store(false);
  }
  timer->Fire();
}

void Timer::HandleMultimediaTick(std::uint64_t id) {
  // in-callback is raised before active is read, and Stop clears active
  // before it reads in-callback: either this tick sees the stop, or Stop
  // waits for this tick.
  callbackThread_.store(CurrentThreadId());
  inCallback_.store(true);
  const bool due = IsPeriodic() ? active_.load() : active_.exchange(false);
  if (due) {
    // Only this event's id: a restart may have stored a new one meanwhile.
    if (!IsPeriodic()) id_.compare_exchange_strong(id, 0);
    OnTick();
  }
  inCallback_.store(false);
}

TimerThread::~TimerThread() { Stop(); }

void TimerThread::Run() {
  SetCurrentThreadPriority(ThreadPriority::AboveNormal);
  for (;;) {
    if (Wait(nullptr, timer_.Period()) == &StopEvent()) break;
    if (!timer_.active_.load()) break;
    // A one-shot timer is inactive while its tick runs; the tick may start it
    // again, and then the loop goes on.
    if (!timer_.IsPeriodic()) timer_.active_.store(false);
    timer_.Fire();
    if (!timer_.active_.load()) break;
  }
  if (StopRequested()) timer_.active_.store(false);
}
