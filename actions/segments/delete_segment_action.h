#pragma once
// Deletes the time range [start, start + length) of an owner's list and
// closes the gap: events inside go, events reaching into the range are
// replaced by their pieces outside it, later events move back by the
// length. The action owns the removed events while done and the pieces
// while not done.

#include <cstdint>
#include <vector>

#include "actions/events/event_places.h"
#include "actions/object_list_action.h"

class DeleteSegmentAction : public ObjectListAction {
 public:
  DeleteSegmentAction(LockToken& token, Sequence& owner, std::int64_t start, std::int64_t length);
  ~DeleteSegmentAction() override;

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  const std::vector<Event*>& Removed() const noexcept { return removed_; }
  const std::vector<Event*>& Replacements() const noexcept { return replacements_; }
  std::int64_t Start() const noexcept { return start_; }
  std::int64_t Length() const noexcept { return length_; }

 private:
  void RecordCut(LockToken& token, Sequence& owner, Event* event, bool before);

  std::vector<Event*> removed_;
  std::int64_t start_;
  std::int64_t length_;
  std::vector<Event*> replacements_;
  EventPlaces places_;
};

// The removal step of the editor's cut-segment command, which has copied
// the range to the clipboard before.
class CutSegmentAction : public DeleteSegmentAction {
 public:
  CutSegmentAction(LockToken& token, Sequence& owner, std::int64_t start, std::int64_t length);
};
