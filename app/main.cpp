#include <windows.h>

#include "app/start_window.h"
#include "core/signals/signal_queue.h"
#include "gui/widgets/window_application.h"
#include "gui/windows/window_manager.h"

namespace {

// Until the application object arrives, closing the main window ends the
// program.
class StartApplication : public WindowApplication {
 public:
  void Quit() override { PostQuitMessage(0); }
};

}  // namespace

// The program's entry point: one main window and its message loop, with the
// idle step before the loop and after every message.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
  WindowManager manager;
  SetCurrentWindowManager(&manager);
  StartApplication application;
  SetCurrentWindowApplication(&application);
  int exitCode = 0;
  {
    StartWindowClass windowClass;
    auto* window = new StartWindow(&windowClass);  // the class record destroys its windows
    window->SetFrameRect({60, 40, 960, 600});
    if (!window->Show()) return 1;
    if (showCommand == SW_SHOWMAXIMIZED) ShowWindow(static_cast<HWND>(window->Hwnd()), SW_MAXIMIZE);
    SignalQueue::DeliverPending();
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      SignalQueue::DeliverPending();
    }
    exitCode = static_cast<int>(msg.wParam);
  }
  SetCurrentWindowApplication(nullptr);
  SetCurrentWindowManager(nullptr);
  return exitCode;
}
