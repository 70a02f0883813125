// The close request: the window layout and every setting are saved first,
// then the projects are closed, playback stops and the hosted devices are
// given time to settle. Only a true answer lets the program quit.

#include <windows.h>

#include "program/application/application.h"
#include "app/openprojects/close_projects.h"
#include "core/platform/clock.h"
#include "core/project_lock.h"
#include "core/setup/ini_file.h"
#include "core/signals/signal_queue.h"
#include "devices/hosting/instances/instance_library.h"
#include "dialogs/app/exit_dialog.h"
#include "devices/hosting/instances/instance_loader.h"
#include "engine/playback/playback_engine.h"
#include "gui/windows/window_layout.h"

namespace {

// Releasing every instance usually takes the loader a few milliseconds,
// part of it handed to this thread; the exit dialog (which checks twice a
// second) is only for a wait the user would notice.
constexpr ULONGLONG kSettleBeforeExitDialogMs = 300;
constexpr std::uint32_t kSettleStepMs = 5;

bool SettlesWithoutDialog(const ExitWaitState& state, InstanceLoader* loader) {
  const ULONGLONG until = GetTickCount64() + kSettleBeforeExitDialogMs;
  while (ExitMustWait(state)) {
    if (GetTickCount64() >= until) return false;
    SignalQueue::DeliverPending();
    if (loader != nullptr)
      loader->IdleEvent().Wait(kSettleStepMs);
    else
      Sleep(kSettleStepMs);
  }
  return true;
}

}  // namespace

bool Application::QueryClose(int flag) {
  IniFile setup(setupFilePath_);
  SaveWindowLayout(setup, L"Tarvik");
  // A cancelled prompt keeps every project open and the program running.
  const bool closed = CloseAllProjects(true, flag != 0);
  if (closed) {
    {
      ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
      if (playbackEngine_) {
        playbackEngine_->PostStop();
        playbackEngine_->PostPlayedObject(nullptr);
      }
      if (instanceLoader_) instanceLoader_->ClearForExit();
    }
    ExitWaitState state{[this] { return !instanceLibrary_ || instanceLibrary_->CanCloseReWire(); },
                        [this] { return instanceLoader_ && instanceLoader_->IsBusy(); }, &MillisecondTime};
    if (!SettlesWithoutDialog(state, instanceLoader_.get())) {
      ExitDialog dialog(state, TickSignal());
      RunModalDialog(dialog);
    }
  }
  if (setup.IsModified()) setup.Save();
  return closed;
}
