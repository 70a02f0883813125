/*
 * Runs the GUI thread's heartbeat and holds the pointer to the current application. A periodic
 * timer with its own thread calls OnWakeTick, which only ticks the heartbeat; the signals are
 * delivered later, in OnWakeMessage.
 */
#include "app/platform/application_base.h"

#include "app/platform/application_system_calls.h"
#include "app/platform/process_paths.h"
#include "core/signals/signal_queue.h"
#include "core/threads/timer.h"

namespace {

std::atomic<ApplicationBase*> currentApplication{nullptr};

}  // namespace

// Members initialise in declaration order, which matters here: the data folder is computed from
// programFolder_, and the heartbeat refers to the queue in wakeMessages_.
ApplicationBase::ApplicationBase(std::wstring_view makerFolder, std::wstring_view productFolder)
    : programFolder_(ProgramFolderOf(ProgramFileName())),
      applicationDataFolder_(ApplicationDataFolderOf(RoamingAppDataFolder(), makerFolder, productFolder, programFolder_)),
      wakeMessages_(MakeThreadWakeMessageQueue()),
      heartbeat_(*wakeMessages_),
      wakeCallback_(this, &ApplicationBase::OnWakeTick) {
  wakeCallback_.SetPriority(Signal::kImmediate);
  currentApplication.store(this);
}

ApplicationBase::~ApplicationBase() {
  ApplicationBase* self = this;
  // Clears the pointer only if it still names this object, so a later application stays
  // registered.
  currentApplication.compare_exchange_strong(self, nullptr);
  // The timer is stopped and disconnected before the callback closes, and destroyed last.
  if (wakeTimer_) {
    wakeTimer_->Stop();
    wakeCallback_.DisconnectFrom(wakeTimer_->Tick());
  }
  secondAppSignal_.Close();
  firstAppSignal_.Close();
  tickSignal_.Close();
  wakeCallback_.Close();
  wakeTimer_.reset();
}

void ApplicationBase::StartWakeTimer() {
  // A timer left by StopWakeTimer is reused rather than created again.
  if (!wakeTimer_) wakeTimer_ = std::make_unique<Timer>(Timer::kOwnThread | Timer::kPeriodic);
  wakeTimer_->Connect(wakeCallback_);
  wakeTimer_->Start(WakeHeartbeat::kPeriodMs);
}

void ApplicationBase::StopWakeTimer() {
  if (wakeTimer_) wakeTimer_->Stop();
}

void ApplicationBase::OnWakeTick(void* owner) { static_cast<ApplicationBase*>(owner)->heartbeat_.Tick(); }

void ApplicationBase::OnWakeMessage() {
  tickSignal_.Post();
  SignalQueue::DeliverPending();
  heartbeat_.Answered();
}

void ApplicationBase::Quit() {
  if (!QueryClose(0)) return;
  quitting_.store(true);
  PostQuitToThisThread(0);
}

ApplicationBase* CurrentApplication() noexcept { return currentApplication.load(); }
