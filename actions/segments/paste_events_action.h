#pragma once
// Pastes the clipboard's events at a position: each copy moves by the
// paste position less the clipboard's start, lands on the track row
// shifted by the target row less the clipboard's anchor row, and is left
// out when the owner cannot hold its kind, its row lies outside the
// tracks or it would start before 0. Events pasted from another project
// play copies of their sources, brought into the owner; undo takes a copy
// out again once nothing else uses it.
//
// The action owns the new events while not done and the brought-in
// objects while they are out of the tree.

#include <cstdint>
#include <vector>

#include "actions/edit_action.h"
#include "actions/events/brought_in_sources.h"

class DatabaseObject;
class ObjectClipboard;
struct Event;

class PasteEventsAction : public EditAction {
 public:
  PasteEventsAction(LockToken& token, const ObjectClipboard& clipboard, Sequence& owner, std::int64_t position,
                    std::int32_t targetTrack);
  ~PasteEventsAction() override;

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  const std::vector<Event*>& NewEvents() const noexcept { return new_; }
  // Entries become none for objects that stayed in the tree for good.
  const std::vector<DatabaseObject*>& BroughtIn() const noexcept { return sources_.Copies(); }
  const std::vector<DatabaseObject*>& KeptObjects() const noexcept { return sources_.Held(); }
  std::int64_t PastePosition() const noexcept { return position_; }

 private:
  void BringInSources(LockToken& token, const ObjectClipboard& clipboard, Sequence& owner);

  std::vector<Event*> new_;
  BroughtInSources sources_;
  std::int64_t position_;
};
