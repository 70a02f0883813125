#include <windows.h>

#include <memory>

#include "program/application/application.h"
#include "app/platform/platform.h"
#include "core/signals/signal_queue.h"
#include "gui/windows/drag_image.h"
#include "gui/windows/window_manager.h"

// The program's entry point: the process services first, then the
// application object, its start-up, the message loop with the idle step
// before the first message and after every message, and always the
// shutdown. The result is the quit message's code, 0 when start-up failed.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  PlatformGuiMakers makers;
  makers.windowManager = [] { return std::shared_ptr<void>(MakeCurrentWindowManager()); };
  makers.dragImageState = [] { return std::shared_ptr<void>(MakeCurrentDragImage()); };
  Platform platform(makers);
  auto application = std::make_unique<Application>();
  int exitCode = 0;
  const bool initialised = application->Init();
  application->MarkInitialised(initialised);
  if (initialised) {
    // An activation seen while starting was not passed on: it is now.
    if (application->ActivationSeen() != 0) application->OnActivateApp(true);
    SignalQueue::DeliverPending();
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      SignalQueue::DeliverPending();
    }
    exitCode = static_cast<int>(msg.wParam);
  }
  application->Exit();
  application.reset();
  return exitCode;
}
