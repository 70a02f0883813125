/*
 * Maps a key code to a section number counted from F2, then opens the inspector page, switches its
 * section or closes it.
 */
#include "pages/frame/inspector_section_keys.h"

#include "gui/widgets/widget_event.h"
#include "pages/frame/project_window_frame.h"
#include "pages/project/project_page.h"

namespace {

constexpr int kF2 = 113;
constexpr int kF6 = 117;

}  // namespace

bool HandleInspectorSectionKey(ProjectWindowFrame& frame, int key, int flags) {
  if (key < kF2 || key > kF6) return false;
  // A release is reported as handled but does nothing; a repeat or a press with a modifier is left
  // to others.
  if ((flags & (kKeyRepeat | kKeyReleased | kKeyShift | kKeyCtrl | kKeyAlt)) != 0) return (flags & kKeyReleased) != 0;
  // F2 gives 0; F4, code 115, gives 2.
  const int section = key - kF2;
  if (!frame.InspectorPage().IsVisible()) {
    frame.ShowInspectorPage(true);
    frame.Inspector().SelectSection(section);
    return true;
  }
  if (frame.Inspector().SelectSection(section)) return true;
  // Closed: the keyboard focus goes back to the current project page.
  frame.ShowInspectorPage(false);
  if (Widget* page = frame.CurrentPage()) {
    Widget* deepest = page;
    while (deepest->FocusChild() != nullptr) deepest = deepest->FocusChild();
    deepest->SetFocus();
  }
  return true;
}
