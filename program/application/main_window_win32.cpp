/*
 * Runs the main window through its stages: a plain background at first, the project frame once
 * ShowFrame is called, and the background again after ReleaseFrame. The frame is built in the
 * constructor but stays out of sight, so it can load settings early. Root picks the widget that
 * fills the client area, and each switch of root is followed by a resize or by teardown. A
 * separate array holds one placement per screen layout, which SwitchScreen exchanges with the live
 * window.
 */
#include "program/application/main_window.h"

#include <windows.h>

#include "program/application/application.h"
#include "program/application/program_frame_environment.h"
#include "program/application/program_guide_window.h"
#include "core/setup/ini_file.h"
#include "engine/playback/playback_engine.h"
#include "core/setup/setup_value_forms.h"
#include "gui/painter/painter.h"
#include "gui/windows/placement_values.h"
#include "gui/windows/window_manager.h"
#include "pages/frame/project_window_frame.h"

namespace {

std::string PlacementText(const Rect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
         std::to_string(r.height);
}

}  // namespace

void MainWindowBackground::Paint(Painter& painter, const Rect& clip) {
  painter.FillSolidRect({0, 0, RectRef().width, RectRef().height}, MainWindow::kBackground, clip);
}

// The guide is made before the frame because the frame's environment takes its pointer. Without an
// application neither exists, and the window stays on its background.
MainWindow::MainWindow(WindowClassRecord* cls)
    : WindowBase(cls, 0, kWindowMain | kWindowProjectFrame | kWindowAcceptsFiles | kWindowGestures) {
  SetRootWidget(&background_);
  placements_.fill(ScreenDefault());
  if (WindowManager* manager = CurrentWindowManager()) manager->screenSwitch = [this](int screen) { SwitchScreen(screen); };
  if (Application* application = TheApplication()) {
    guide_ = std::make_unique<ProgramGuideParts>(*application);
    frame_ = std::make_unique<ProjectWindowFrame>(ProgramFrameEnvironment(*application, *this, guide_.get()));
  }
  OnResized();
}

// The screen switch callback holds this window's pointer, so it is cleared first. The root is set
// to null last because the background is a member and is gone before the base class is destroyed.
MainWindow::~MainWindow() {
  if (WindowManager* manager = CurrentWindowManager()) manager->screenSwitch = {};
  ReleaseFrame();
  SetRootWidget(nullptr);
}

// A margin of 10 pixels on each side of the primary screen: 1920 x 1080 gives a rectangle at 10,10
// of size 1900 x 1060.
Rect MainWindow::ScreenDefault() const {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  return {10, 10, width - 20, height - 20};
}

void MainWindow::ApplyTitle() {
  if (Hwnd() != nullptr) SetWindowTextW(static_cast<HWND>(Hwnd()), L"Tarvik");
}

Widget* MainWindow::Root() const {
  return frameShown_ && frame_ ? static_cast<Widget*>(frame_.get()) : const_cast<MainWindowBackground*>(&background_);
}

void MainWindow::OnShown(bool shown) {
  if (shown) return;
  Application* app = TheApplication();
  if (app == nullptr) return;
  if (PlaybackEngine* engine = app->GetPlaybackEngine()) engine->Stop();
}

void MainWindow::OnResized() { Root()->SetRect({0, 0, ClientRect().width, ClientRect().height}); }

// Does nothing on a second call. The resize is needed because the frame has not been given the
// client area's size while hidden.
void MainWindow::ShowFrame() {
  if (!frame_ || frameShown_) return;
  frameShown_ = true;
  SetRootWidget(frame_.get());
  OnResized();
}

void MainWindow::RebuildProjectPages() {
  if (!frame_) return;
  if (!frameShown_)
    ShowFrame();
  else
    frame_->SyncProjectPages();
}

// The window moves back to the background before the frame is destroyed, so the root never points
// at a dead widget. The guide goes after the frame, which was built with a pointer to it.
void MainWindow::ReleaseFrame() {
  if (!frame_) return;
  if (frameShown_) {
    SetRootWidget(&background_);
    frameShown_ = false;
  }
  frame_.reset();
  guide_.reset();
}

// Keys count from 1 and the array from 0, so Screen1WindowPos fills placement 0. A missing key
// keeps the present placement, while a text that does not parse resets it to the default.
bool MainWindow::LoadSettings(IniFile& setup, std::string_view section) {
  for (int n = 1; n <= kScreenCount; ++n) {
    const std::optional<std::string> value = setup.GetValue(section, NumberedSetupKey("Screen{}WindowPos", n));
    if (!value) continue;
    const std::optional<Rect> rect = ParseWindowPos(*value);
    placements_[static_cast<std::size_t>(n - 1)] = rect ? *rect : ScreenDefault();
  }
  return frame_ ? frame_->LoadSettings(setup, section) : true;
}

bool MainWindow::SaveSettings(IniFile& setup, std::string_view section) {
  for (int n = 1; n <= kScreenCount; ++n)
    setup.SetValue(section, NumberedSetupKey("Screen{}WindowPos", n),
                   PlacementText(placements_[static_cast<std::size_t>(n - 1)]));
  return frame_ ? frame_->SaveSettings(setup, section) : true;
}

void MainWindow::SwitchScreen(int screen) {
  WindowManager* manager = CurrentWindowManager();
  if (manager == nullptr || screen < 0 || screen >= kScreenCount) return;
  const int current = manager->CurrentScreen();
  if (current >= 0 && current < kScreenCount) {
    Rect kept = FrameRect();
    // A maximised or minimised window's frame is not the size to return to, so the restored
    // rectangle is asked for. Its right and bottom edges become sizes: left 100 and right 900 give
    // a width of 800. If the query fails, the frame rectangle is kept.
    if (ShowState() != SW_SHOWNORMAL && Hwnd() != nullptr) {
      WINDOWPLACEMENT placement{};
      placement.length = sizeof(placement);
      if (GetWindowPlacement(static_cast<HWND>(Hwnd()), &placement)) {
        const RECT& r = placement.rcNormalPosition;
        kept = {r.left, r.top, r.right - r.left, r.bottom - r.top};
      }
    }
    placements_[static_cast<std::size_t>(current)] = kept;
  }
  SetFrameRect(placements_[static_cast<std::size_t>(screen)]);
  manager->SetCurrentScreen(screen);
}
