#pragma once
// Joins a run of selected sequence or sound events that follow one another
// on one track into one event. When the run already plays one continuous
// stretch of one shared source, the merged event plays that stretch;
// otherwise a new Sequence or Sound is assembled from the stretches the
// events played (gaps stay empty or silent) and the merged event plays it.
//
// A stretch whose samples cannot be read from its sound's file makes the
// action refuse: nothing is merged, and that sound shows as missing.
//
// Not done: the run is in the list; the merged event and a new source
// (held out of the tree) belong to the action. Done: the merged event is in
// the list and the new source under the owner; the run and the private
// sources that lost their last user belong to the action.

#include <vector>

#include "actions/events/event_places.h"
#include "actions/object_list_action.h"

struct SourceEvent;

class MergeEventsAction : public ObjectListAction {
 public:
  MergeEventsAction(LockToken& token, Sequence& owner);
  ~MergeEventsAction() override;

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  const std::vector<Event*>& MergedEvents() const noexcept { return merged_; }
  const SourceEvent* MergedEvent() const noexcept { return result_; }
  const DatabaseObject* HeldSource() const noexcept { return held_; }

 private:
  void DropResult();
  void CollectRun(LockToken& token, Sequence& owner, SourceEvent& first);
  // False when a stretch of a sound could not be read.
  bool MakeSource(LockToken& token, Sequence& owner, const Sequence& firstSource);
  void FillSequence(LockToken& token, Sequence& owner, Sequence& target);
  bool FillSound(LockToken& token, Sequence& owner, Sequence& target);

  std::vector<Event*> merged_;
  EventPlaces places_;  // where the merged events stood, for undo
  SourceEvent* result_ = nullptr;
  DatabaseObject* held_ = nullptr;
  bool refused_ = false;
};
