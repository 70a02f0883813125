/*
 * Brings the start window up and takes it down again. Init goes from skin to window class to
 * window to heartbeat, and Exit undoes this in reverse.
 */
#include "app/start_application.h"

#include <windows.h>

#include "app/start_window.h"
#include "core/system/system_info.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/widgets/widget.h"

StartApplication::StartApplication(int showCommand)
    : WindowedApplication(L"Morbrix", L"Tarvik"), showCommand_(showCommand) {}

StartApplication::~StartApplication() = default;

bool StartApplication::Init() {
  if (const SystemInfo* info = CurrentSystemInfo()) Widget::SetDragRectangle({info->dragWidth, info->dragHeight});
  // The skin before any window shows: its own-colour images and cursors,
  // then the images that follow the appearance and the theme.
  ProgramSkin().Load();
  ProgramSkin().Rebuild(SkinAppearance{});
  windowClass_ = std::make_unique<StartWindowClass>();
  // Not deleted here: the window belongs to its class, which must therefore exist first.
  auto* window = new StartWindow(windowClass_.get());
  window->SetFrameRect({60, 40, 960, 600});
  // Leaves before the main window is set and the heartbeat runs.
  if (!window->Show()) return false;
  if (showCommand_ == SW_SHOWMAXIMIZED) ShowWindow(static_cast<HWND>(window->Hwnd()), SW_MAXIMIZE);
  SetMainWindow(window->Hwnd());
  StartWakeTimer();
  SetInitialised(true);
  return true;
}

void StartApplication::Exit() {
  StopWakeTimer();
  SetInitialised(false);
  SetMainWindow(nullptr);
  // Destroys the windows while the skin they may draw with is still loaded.
  windowClass_.reset();
  ProgramSkin().Release();
}
