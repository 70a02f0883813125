// The hooks through which the window layer calls the application: the
// program's activation, the system colours, the keys around every key
// message and in dialogs, and the texts of dialogs, controls and menus.

#include <windows.h>

#include "program/application/application.h"
#include "program/application/main_window.h"
#include "editor/view/modifier_tool.h"
#include "engine/playback/playback_engine.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/widgets/widget.h"
#include "gui/windows/window_base.h"
#include "pages/frame/project_window_frame.h"

namespace {

constexpr int kShiftKey = 16;
constexpr int kAltKey = 18;
constexpr int kHelpKey = 112;
constexpr int kRepeatFlag = 8;
constexpr int kReleaseFlag = 32;

}  // namespace

void Application::OnActivateApp(bool active) {
  // With the drivers released while inactive, every change of activation
  // reopens the devices, unless a settings change will reopen them anyway.
  if (general_.releaseDrivers && !deviceSettingsReaction_.IsQueued() && playbackEngine_)
    playbackEngine_->PostReopenDevices(interfaces_);
  if (!active) return;
  UpdateModifierTool();
  ProgramActivated.Emit();
}

void Application::OnSystemColorsChanged() {
  ProgramSkin().Rebuild(SkinAppearanceOf(metrics_));
  AppearanceChanged.Emit();
}

void Application::OnKeyPreview(int key, int flags) {
  UpdateModifierTool();
  if (key < kShiftKey || key > kAltKey || (flags & kRepeatFlag) != 0) return;
  Widget* widget = Widget::Captured() != nullptr ? Widget::Captured() : Widget::Hovered();
  if (widget == nullptr) return;
  widget->SendMouseMoveAtCursor();
  if (auto* window = dynamic_cast<WindowBase*>(widget->Window())) window->UpdateHoverAtCursor();
}

// The main window's project window frame answers the keys nothing else
// took.
bool Application::OnUnhandledKeyDown(int key, int flags) {
  ProjectWindowFrame* frame = mainWindow_ ? mainWindow_->Frame() : nullptr;
  return frame != nullptr && frame->OnAppKey(key, flags);
}

void Application::OnKeyAfter(int, int) { UpdateModifierTool(); }

// F1 in a dialog or a control: the main window's frame's context help.
bool Application::OnControlKey(int key, int flags) {
  if (key != kHelpKey || (flags & (kRepeatFlag | kReleaseFlag)) != 0) return false;
  ProjectWindowFrame* frame = mainWindow_ ? mainWindow_->Frame() : nullptr;
  return frame != nullptr && frame->ShowContextHelp(flags);
}

std::wstring Application::GetDialogText(int dialogId) { return catalogue_.GetText(std::uint32_t(dialogId)); }

std::wstring Application::GetControlText(int controlId) { return catalogue_.GetText(std::uint32_t(controlId)); }

