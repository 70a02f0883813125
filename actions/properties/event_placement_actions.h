#pragma once
// Edits that take an event out of its owner's list and put it back at the
// same place: moving it to another track, or pointing a composite Sound
// event at another take.

#include <cstdint>
#include <string>

#include "actions/edit_action.h"
#include "core/refs/object_ref.h"

struct Event;
struct SourceEvent;
class DatabaseObject;
class TrackEventList;

class MoveEventToTrackAction : public EditAction {
 public:
  MoveEventToTrackAction(Event* event, TrackEventList* track);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  void Apply(LockToken& token, Sequence& owner, TrackEventList* track);

  Event* event_;
  TrackEventList* oldTrack_;
  TrackEventList* newTrack_;
};

class SetCompositeTakeAction : public EditAction {
 public:
  SetCompositeTakeAction(SourceEvent* event, DatabaseObject* take, std::int64_t takeOffset, std::wstring takeName);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

 private:
  struct Take {
    ObjectRef source;  // watched, not counted
    std::uint32_t id = 0;
    std::int64_t offset = 0;
    std::wstring name;
  };
  void Apply(LockToken& token, Sequence& owner, Take& take);

  SourceEvent* event_;
  Take new_;
  Take old_;
};
