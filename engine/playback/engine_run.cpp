// The engine thread: its loop, its waits and the dispatch of the queued
// commands.

#include "core/platform/thread_services.h"
#include "engine/playback/playback_engine.h"

namespace {

// Waits on the engine's wake event and the thread's stop event.
class ThreadWaiter final : public EngineWaiter {
 public:
  ThreadWaiter(Thread& thread, WaitableEvent& wake) noexcept : thread_(thread), wake_(wake) {}
  Woken Wait(std::uint32_t milliseconds) override {
    // The thread's wait returns the event that fired, or null on time-out; an event other than the
    // wake event counts as the stop.
    WaitableEvent* fired = thread_.Wait(&wake_, milliseconds);
    if (fired == nullptr) return Woken::TimedOut;
    return fired == &wake_ ? Woken::Wake : Woken::Stop;
  }

 private:
  Thread& thread_;
  WaitableEvent& wake_;
};

}  // namespace

// The stop is looked at between passes, so a pass under way is finished first. The players are
// stopped before the core closes, both under one project lock.
void PlaybackEngine::Run() {
  SetCurrentThreadPriority(ThreadPriority::AboveNormal);
  ThreadWaiter waiter(*this, wake_);
  while (!StopRequested()) RunPass(waiter);
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  renderCore_.StopAllPlayers(token);
  renderCore_.Close(token);
}

void PlaybackEngine::RunPass(EngineWaiter& waiter) {
  DispatchCommands();
  // Reading and clearing in one step means a loop change raised during the publishing is kept for
  // the next pass.
  if (loopChanged_.exchange(0, std::memory_order_relaxed) != 0) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    renderCore_.PublishLoopState(token);
  }
  if (!playing_) {
    renderCore_.IdleTopUp();
    WaitWhileIdle(waiter);
  } else {
    TransportStep();
    WaitWhilePlaying(waiter, contentEdited_);
  }
}

// Needs commandLock_. PostStop raises the flag under the same lock, so clearing it on an empty
// queue cannot wipe out a stop that is still queued.
EngineCommand* PlaybackEngine::TakeNextCommand() {
  EngineCommand* node = queue_.TakeHead();
  if (node == nullptr) stopRequested_.store(0, std::memory_order_release);
  return node;
}

void PlaybackEngine::DispatchCommands() {
  CheckDevices();
  EngineCommand* node = nullptr;
  {
    std::lock_guard<std::mutex> hold(commandLock_);
    node = TakeNextCommand();
  }
  while (node != nullptr) {
    // Runs without commandLock_, so other threads can post meanwhile and a command may post as
    // well; whatever they add is taken in this same loop.
    ExecuteCommand(*node);
    std::lock_guard<std::mutex> hold(commandLock_);
    queue_.Recycle(node);
    node = TakeNextCommand();
  }
  ApplyFlagUpdates();
}

void PlaybackEngine::ApplyFlagUpdates() {
  if (routingChanged_.load(std::memory_order_acquire) == 0 && presetsChanged_.load(std::memory_order_relaxed) == 0 &&
      tempoChanged_.load(std::memory_order_relaxed) == 0)
    return;
  bool routing = false, presets = false, tempo = false;
  {
    // This lock is released before the project lock is taken. RepostAfterDeviceReport takes them
    // the other way round, project lock first, so holding both here could deadlock.
    std::lock_guard<std::mutex> hold(commandLock_);
    routing = routingChanged_.exchange(0, std::memory_order_acq_rel) != 0;
    // A new routing takes up the presets as well.
    presets = presetsChanged_.exchange(0, std::memory_order_relaxed) != 0 && !routing;
    tempo = tempoChanged_.exchange(0, std::memory_order_relaxed) != 0;
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  if (routing) ApplyPlayedObject(token);
  if (presets) ApplyPresetChanges(token);
  if (tempo) PublishTransportInfo(token);
}
