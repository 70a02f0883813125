#pragma once
// A track inspector on show, linked to an editor of the arrangement with
// the track as its focus track, as the Inspector page has it; hidden and
// unlinked again at the end of the scope.

#include "core/signals/signal_queue.h"
#include "editor/view/editor_view.h"
#include "model/arrangement/arrangement.h"
#include "pages/inspector/track_inspector.h"

namespace tarvik_test {

class ShownInspector {
 public:
  ShownInspector(LockToken& token, TrackInspector& inspector, Arrangement& arrangement, Track* focus)
      : inspector_(inspector) {
    view_.SetObject(token, &arrangement);
    arrangement.SetFocusTrack(token, focus);
    inspector_.SetEditor(&view_);
    inspector_.SetShown(true);
    SignalQueue::DeliverPending();
  }
  ~ShownInspector() {
    inspector_.SetShown(false);
    inspector_.SetEditor(nullptr);
  }
  ShownInspector(const ShownInspector&) = delete;
  ShownInspector& operator=(const ShownInspector&) = delete;

 private:
  TrackInspector& inspector_;
  EditorView view_{false};
};

}  // namespace tarvik_test
