// The project window frame's program-wide keys: Backspace back from an
// editor to the page's panels and from there to the Start page, digits
// picking the editor's profile, F1 with the Help page, F7 with the Browser
// page, F8 into the editor's embedded editor or mixer, and the keys that
// send commands through the frame's window.

#include "app/guide/guide_view.h"
#include "editor/profiles/region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/region.h"
#include "gui/widgets/widget_event.h"
#include "gui/widgets/widget_tree_input.h"
#include "model/project/project.h"
#include "pages/browser/browser_page.h"
#include "pages/frame/frame_keys.h"
#include "pages/frame/inspector_section_keys.h"
#include "pages/frame/project_window_frame.h"
#include "regions/navigator/view_snapshot_recall.h"

namespace {

constexpr int kBackspace = 8;
constexpr int kF7 = 118;
constexpr int kF8 = 119;
constexpr int kModifiers = kKeyShift | kKeyCtrl | kKeyAlt;

bool IsPress(int flags) { return (flags & (kKeyRepeat | kKeyReleased)) == 0; }

bool IsDigit(int key) { return key >= '0' && key <= '9'; }

void FocusChainEnd(Widget& widget) {
  Widget* deepest = &widget;
  while (deepest->FocusChild() != nullptr) deepest = deepest->FocusChild();
  deepest->SetFocus();
}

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
  const int modifiers = flags & kModifiers;
  if (IsDigit(key) && IsPress(flags)) {
    if (modifiers == 0) {
      SelectProfileByDigit(key);
      return true;
    }
    if (modifiers != kKeyShift) return false;
    // Shift+digit recalls the arrangement's view snapshot of that number;
    // the key is the frame's either way.
    EditorView* editor = current_ != nullptr ? current_->Editor() : nullptr;
    if (editor != nullptr && key != '0') RecallViewSnapshot(*editor, key - '0');
    return true;
  }
  if (HandleInspectorSectionKey(*this, key, flags)) return true;
  if (key == kF7 && IsPress(flags) && modifiers == 0) {
    ToggleBrowserFocus();
    return true;
  }
  if (key == kF8 && IsPress(flags) && modifiers == 0) {
    FocusEmbeddedPane();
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
  FocusChainEnd(browserPage_);
}

void ProjectWindowFrame::SelectProfileByDigit(int key) {
  EditorView* editor = current_ != nullptr ? current_->Editor() : nullptr;
  if (editor == nullptr) return;
  EditorProfile* profile =
      env_.profiles != nullptr ? frame_keys::FittingProfileOfDigit(*env_.profiles, *editor, key) : nullptr;
  if (profile != nullptr && profile != editor->Profile()) editor->SetProfile(profile);
  FocusChainEnd(*editor);
}

void ProjectWindowFrame::FocusEmbeddedPane() {
  EditorView* editor = current_ != nullptr ? current_->Editor() : nullptr;
  if (editor == nullptr) return;
  for (const auto& region : editor->GetRegions()) {
    const RegionType* type = region->Descriptor();
    if (type == nullptr) continue;
    if (type->TypeId() == RegionKind::kEmbeddedEditor || type->TypeId() == RegionKind::kMixer) {
      region->TakeFocusOrExpand();
      return;
    }
  }
}

Widget* ProjectWindowFrame::FocusedElement() {
  if (const auto& focused = env_.commands.focusedWidget) return focused();
  return DeepestFocused(this);
}

bool ProjectWindowFrame::ShowContextHelp(int flags) {
  const int modifiers = flags & kModifiers;
  if (modifiers == 0) {
    if (!help_.IsVisible()) {
      ShowHelpPage(true);
      return true;
    }
    ShowHelpPage(false);
    // A page kept by Shift+F1 goes with the page it was kept on.
    if (guide_ != nullptr && guide_->IsLocked()) {
      guide_->SetLocked(false);
      guide_->ShowContextTopic(FocusedElement());
    }
    return true;
  }
  if (modifiers != kKeyShift) return false;
  GuideView* view = env_.commands.contextGuide ? env_.commands.contextGuide() : nullptr;
  if (view == nullptr && guide_ != nullptr) {
    if (!help_.IsVisible() && env_.helpSidebar && env_.helpSidebar()) ShowHelpPage(true);
    if (help_.IsVisible()) view = guide_.get();
  }
  if (view == nullptr) return true;
  view->SetLocked(false);
  view->ShowContextTopic(FocusedElement());
  view->SetLocked(true);
  view->Header().InvalidateAll();
  return true;
}
