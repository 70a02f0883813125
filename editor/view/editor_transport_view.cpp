/*
 * Passes the transport's questions and range changes on to the editor view, taking the shared
 * project lock itself for the calls that need a token.
 */
#include "editor/view/editor_transport_view.h"

#include "core/project_lock.h"
#include "editor/view/editor_view.h"

Sequence* EditorTransportView::EditedObject() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  return view_.GetEditedObject(token);
}

std::int64_t EditorTransportView::FromViewTime(std::int64_t time) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  return view_.FromViewTime(token, time);
}

std::int64_t EditorTransportView::ToViewTime(std::int64_t time) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  return view_.ToViewTime(token, time);
}

int EditorTransportView::SnapGrid() { return view_.Grid(); }

std::int64_t EditorTransportView::VisibleStart() { return view_.GetVisibleStart(); }

std::int64_t EditorTransportView::VisibleLength() { return view_.GetVisibleLength(); }

// The transport gives a length but the editor wants an end: start 960 with length 1920 becomes the
// range 960 to 2880.
void EditorTransportView::SetTimeRange(std::int64_t start, std::int64_t length) {
  view_.SetTimeRange(start, start + length);
}
