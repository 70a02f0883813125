#pragma once
// An editor view as the root widget of a shown test window on the virtual
// display, editing an object, with the queued signals and the paints they
// cause let through.

#include "core/project_lock.h"
#include "editor/view/editor_view.h"
#include "tests/gui/windows/window_fixtures_win32.h"

namespace tarvik_test {

inline void ShowViewInWindow(WindowBase& window, EditorView& view, const Rect& frame, Sequence* object) {
  ShowRootInWindow(window, view, frame);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    view.SetObject(token, object);
  }
  SettleWindow(window);
}

}  // namespace tarvik_test
