#pragma once
// Gives sequence and sound events private copies of their sources,
// optionally cut down to the stretch each event plays. The copies live
// outside the tree while the action is not done and under the owner while
// it is; each step swaps every event between its old and its new source.

#include <cstdint>
#include <memory>
#include <vector>

#include "actions/object_list_action.h"

class CloneAction : public ObjectListAction {
 public:
  struct Entry {
    Event* event;
    std::uint32_t sourceId;  // the source to switch to on the next step
    std::int64_t oldOffset;
  };

  // The selected events whose source more than one event plays.
  static std::unique_ptr<CloneAction> FromSelection(LockToken& token, Sequence& owner, bool crop);
  // Every sequence and sound event of the list that has a source.
  static std::unique_ptr<CloneAction> FromList(LockToken& token, Sequence& owner, const std::vector<Event*>& events,
                                               bool crop);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  const std::vector<Entry>& Entries() const noexcept { return entries_; }
  bool Crops() const noexcept { return crop_; }

 private:
  explicit CloneAction(bool crop);
  void Add(Event* event);
  void BuildCopies(LockToken& token, Sequence& owner);
  void SwapSources(LockToken& token, Sequence& owner, bool redo);
  DatabaseObject* CopySource(LockToken& token, Sequence& owner, Entry& entry, std::vector<DatabaseObject*>& made);

  std::vector<Entry> entries_;
  bool crop_;
  std::int32_t soundCount_ = 0;
};
