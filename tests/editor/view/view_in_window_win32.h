#pragma once
// An editor view as the root widget of a shown test window on the virtual
// display, editing an object, with the queued signals and the paints they
// cause let through.

#include "core/project_lock.h"
#include "core/signals/signal_queue.h"
#include "editor/view/editor_view.h"
#include "tests/gui/windows/window_fixtures_win32.h"

namespace tarvik_test {

inline void SettleView(WindowBase& window) {
  for (int i = 0; i < 4; ++i) {
    SignalQueue::DeliverPending();
    PumpMessages(2);
  }
  window.UpdateNow();
}

inline void ShowViewInWindow(WindowBase& window, EditorView& view, const Rect& frame, Sequence* object) {
  window.SetFrameRect(frame);
  window.Show();
  PumpMessages();
  const Rect& client = window.ClientRect();
  view.SetRect({0, 0, client.width, client.height});
  window.SetRootWidget(&view);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    view.SetObject(token, object);
  }
  SettleView(window);
}

}  // namespace tarvik_test
