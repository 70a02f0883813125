#pragma once
// The base of every view that shows one project object (its subject) and
// follows it: a watched reference to the subject and four callbacks, for
// its destruction (priority 29), renaming (28), modified flag (27) and
// other changes (26), each forwarded to one virtual operation. The view
// listens to its subject only while it is shown; showing it refreshes it
// completely. SubjectChanged is emitted when the view gets another subject
// and, as a listener of the destruction callback, when the subject dies.

#include "core/project_lock.h"
#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "gui/views/highlight_widget.h"

class DatabaseObject;

class ScrollView : public HighlightWidget {
 public:
  static constexpr std::int8_t kDestroyedPriority = 29;
  static constexpr std::int8_t kNamePriority = 28;
  static constexpr std::int8_t kModifiedPriority = 27;
  static constexpr std::int8_t kChangedPriority = 26;

  ScrollView();
  ~ScrollView() override;

  DatabaseObject* GetSubject(const LockToken& token) const;

  // Caller holds the project lock. The same subject again does nothing.
  virtual void SetObject(LockToken& token, DatabaseObject* object);
  // Connects the name, modified and changed callbacks only while shown
  // with a subject. becameShown: called from OnShown.
  virtual void ConnectSubjectSignals(LockToken& token, bool becameShown);
  // The base versions only cancel a queued delivery of their callback, so
  // that a direct call is not followed by a second one.
  virtual void OnSubjectDestroyed();
  virtual void OnSubjectNameChanged();
  virtual void OnSubjectModifiedChanged();
  virtual void OnSubjectChanged();

  void OnShown(bool shown) override;
  void Paint(Painter& painter, const Rect& clip) override;

  // Declared first, so that it is released after the signals are closed.
 protected:
  ObjectRef subject;

 public:
  Signal SubjectChanged;
  SignalCallback subjectDestroyedCallback{this, &ScrollView::DestroyedThunk};
  SignalCallback nameCallback{this, &ScrollView::NameThunk};
  SignalCallback modifiedCallback{this, &ScrollView::ModifiedThunk};
  SignalCallback changedCallback{this, &ScrollView::ChangedThunk};

 private:
  static void DestroyedThunk(void* self) { static_cast<ScrollView*>(self)->OnSubjectDestroyed(); }
  static void NameThunk(void* self) { static_cast<ScrollView*>(self)->OnSubjectNameChanged(); }
  static void ModifiedThunk(void* self) { static_cast<ScrollView*>(self)->OnSubjectModifiedChanged(); }
  static void ChangedThunk(void* self) { static_cast<ScrollView*>(self)->OnSubjectChanged(); }
};
