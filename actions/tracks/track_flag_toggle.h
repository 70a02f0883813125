#pragma once
// An undoable inversion of one of a track's on/off switches; undo inverts
// it back. The named toggles below differ only in the switch they invert.

#include <string>

#include "actions/edit_action.h"
#include "model/tracks/track.h"

class TrackFlagToggle : public EditAction {
 public:
  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override { return DoRedo(token, owner); }

 protected:
  using Field = bool TrackProperties::*;
  using Setter = void (Track::*)(LockToken&, bool);
  TrackFlagToggle(Track* track, Field field, Setter setter, const std::wstring& name);

 private:
  Track* track_;
  Field field_;
  Setter setter_;
};
