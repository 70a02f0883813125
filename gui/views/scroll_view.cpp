/*
 * Keeps a view in step with the one object it shows. SetObject swaps the watched reference, moves
 * the callbacks to the new object and then refreshes; OnShown does the same connecting and
 * refreshing when visibility changes. ConnectSubjectSignals reads IsShown(), so a hidden view
 * keeps its subject but hears no name, modified or change signals from it.
 */
#include "gui/views/scroll_view.h"

#include "model/objects/database_object.h"

ScrollView::ScrollView() {
  subjectDestroyedCallback.SetPriority(kDestroyedPriority);
  nameCallback.SetPriority(kNamePriority);
  modifiedCallback.SetPriority(kModifiedPriority);
  changedCallback.SetPriority(kChangedPriority);
  SubjectChanged.ConnectTo(subjectDestroyedCallback);
}

// The signals close themselves (listeners hear one last time, pending
// deliveries are cancelled), then the subject reference is released.
ScrollView::~ScrollView() = default;

DatabaseObject* ScrollView::GetSubject(const LockToken&) const {
  return static_cast<DatabaseObject*>(subject.Get());
}

void ScrollView::SetObject(LockToken& token, DatabaseObject* object) {
  if (subject.Get() == static_cast<RefTarget*>(object)) return;
  // The destruction callback goes with the reference and not through ConnectSubjectSignals, so a
  // hidden view still learns that its subject died.
  subject.Set(object, object != nullptr ? &subjectDestroyedCallback : nullptr);
  SubjectChanged.Emit();
  ConnectSubjectSignals(token, false);
  nameCallback.Emit();
  changedCallback.Emit();
  OnSubjectNameChanged();
  OnSubjectModifiedChanged();
  OnSubjectChanged();
}

// Disconnects first, so a repeated call cannot leave a callback on the previous subject; hiding
// the view or clearing the subject ends after that step.
void ScrollView::ConnectSubjectSignals(LockToken& token, bool) {
  nameCallback.DisconnectFromAll();
  modifiedCallback.DisconnectFromAll();
  changedCallback.DisconnectFromAll();
  DatabaseObject* object = GetSubject(token);
  if (!IsShown() || object == nullptr) return;
  nameCallback.ConnectTo(object->NameChanged);
  modifiedCallback.ConnectTo(object->ModifiedChanged);
  changedCallback.ConnectTo(object->Changed);
}

void ScrollView::OnSubjectDestroyed() { subjectDestroyedCallback.CancelPending(); }
void ScrollView::OnSubjectNameChanged() { nameCallback.CancelPending(); }
void ScrollView::OnSubjectModifiedChanged() { modifiedCallback.CancelPending(); }
void ScrollView::OnSubjectChanged() { changedCallback.CancelPending(); }

void ScrollView::OnShown(bool shown) {
  {
    // The guard's scope ends before the refresh calls below, so overrides of them do not run under
    // this lock.
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    ConnectSubjectSignals(token, true);
  }
  if (!shown) return;
  OnSubjectNameChanged();
  OnSubjectModifiedChanged();
  OnSubjectChanged();
}
