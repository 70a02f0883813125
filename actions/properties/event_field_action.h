#pragma once
// The frame of the actions that set fields of existing events: each keeps
// the new and the old values, and a step opens a scope on the owner,
// writes one set (redo the new, undo the old), reports it and commits.

#include "actions/edit_action.h"

class EventEditScope;

class EventFieldAction : public EditAction {
 public:
  bool DoRedo(LockToken& token, Sequence& owner) final;
  bool DoUndo(LockToken& token, Sequence& owner) final;

 protected:
  virtual void Write(EventEditScope& scope, bool newValues) = 0;

 private:
  void Step(LockToken& token, Sequence& owner, bool newValues);
};
