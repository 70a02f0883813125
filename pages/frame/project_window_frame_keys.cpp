// The project window frame's program-wide keys: Backspace back from an
// editor to the page's panels and from there to the Start page, F1 with the
// Help page, and the keys that send commands through the frame's window.

#include "gui/widgets/widget_event.h"
#include "gui/widgets/widget_tree_input.h"
#include "model/project/project.h"
#include "pages/browser/browser_page.h"
#include "pages/frame/frame_keys.h"
#include "pages/frame/inspector_section_keys.h"
#include "pages/frame/project_window_frame.h"

namespace {

constexpr int kBackspace = 8;
constexpr int kF7 = 118;
constexpr int kModifiers = kKeyShift | kKeyCtrl | kKeyAlt;

bool IsPress(int flags) { return (flags & (kKeyRepeat | kKeyReleased)) == 0; }

}  // namespace

bool ProjectWindowFrame::OnKey(int key, int flags) {
  if (key != kBackspace || !IsPress(flags) || (flags & kModifiers) != 0) return OnAppKey(key, flags);
  if (current_ == nullptr) return true;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  if (current_->Editor() != nullptr && current_->GetProject() != nullptr)
    ShowObject(hold, current_->GetProject());
  else
    ShowStartPage();
  return true;
}

bool ProjectWindowFrame::OnAppKey(int key, int flags) {
  if (key == frame_keys::kHelp && IsPress(flags)) return ShowContextHelp(flags);
  if (HandleInspectorSectionKey(*this, key, flags)) return true;
  if (key == kF7 && IsPress(flags) && (flags & kModifiers) == 0) {
    ToggleBrowserFocus();
    return true;
  }
  const int command = frame_keys::CommandOfKey(key, flags);
  if (command == 0) return false;
  // The focused widget chain first, as the command's menu item sends it.
  Widget* focused = DeepestFocused(this);
  Widget& sender = focused != nullptr ? *focused : *this;
  if (!sender.RouteCommand(command))
    if (const int fallback = frame_keys::FallbackCommand(command)) sender.RouteCommand(fallback);
  return true;
}

void ProjectWindowFrame::ToggleBrowserFocus() {
  if (browser_.IsVisible() && browserPage_.IsFocused()) {
    ShowBrowserPage(false);
    SetFocusChild(current_ != nullptr ? static_cast<Widget*>(current_) : &start_);
    return;
  }
  if (!browser_.IsVisible()) ShowBrowserPage(true);
  Widget* deepest = &browserPage_;
  while (deepest->FocusChild() != nullptr) deepest = deepest->FocusChild();
  deepest->SetFocus();
}

bool ProjectWindowFrame::ShowContextHelp(int flags) {
  // The topic of the element under the focus (Shift+F1) comes with the
  // guide's context topics.
  if ((flags & kModifiers) != 0) return false;
  ShowHelpPage(!help_.IsVisible());
  return true;
}
