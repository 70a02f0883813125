#include <windows.h>

#include "app/platform/platform.h"
#include "app/start_application.h"
#include "core/signals/signal_queue.h"
#include "gui/windows/drag_image.h"
#include "gui/windows/window_manager.h"

// The program's entry point: the process services first, then the
// application object, then the message loop with the idle step before it
// and after every message, until the quit message arrives.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
  PlatformGuiMakers makers;
  makers.windowManager = [] { return std::shared_ptr<void>(MakeCurrentWindowManager()); };
  makers.dragImageState = [] { return std::shared_ptr<void>(MakeCurrentDragImage()); };
  Platform platform(makers);
  StartApplication application(showCommand);
  int exitCode = 1;
  if (application.Init()) {
    SignalQueue::DeliverPending();
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      SignalQueue::DeliverPending();
    }
    exitCode = static_cast<int>(msg.wParam);
  }
  application.Exit();
  return exitCode;
}
