// The close request: the window layout and every setting are saved first,
// then the projects are closed, playback stops and the hosted devices are
// given time to settle. Only a true answer lets the program quit.

#include <windows.h>

#include "app/application/application.h"
#include "app/application/exit_dialog.h"
#include "app/openprojects/close_projects.h"
#include "core/project_lock.h"
#include "core/setup/ini_file.h"
#include "devices/hosting/instances/instance_library.h"
#include "devices/hosting/instances/instance_loader.h"
#include "engine/playback/playback_engine.h"
#include "gui/windows/window_layout.h"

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
                        [this] { return instanceLoader_ && instanceLoader_->IsBusy(); }};
    ExitDialog dialog(state, TickSignal());
    if (dialog.MustWait()) RunModalDialog(dialog);
  }
  if (setup.IsModified()) setup.Save();
  return closed;
}
