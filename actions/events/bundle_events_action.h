#pragma once
// Bundle numbers of the selected events: one new number for all of them,
// or none.

#include <cstdint>
#include <vector>

#include "actions/edit_action.h"

struct Event;

// Base of both: the recorded events with their old numbers.
class BundleNumbersAction : public EditAction {
 public:
  bool DoUndo(LockToken& token, Sequence& owner) override;

  struct Entry {
    Event* event;
    std::int32_t bundle;
  };
  const std::vector<Entry>& Entries() const noexcept { return entries_; }

 protected:
  explicit BundleNumbersAction(const Sequence& owner);
  void SetAll(LockToken& token, Sequence& owner, std::int32_t bundle);

 private:
  std::vector<Entry> entries_;
};

class BundleEventsAction : public BundleNumbersAction {
 public:
  BundleEventsAction(LockToken& token, Sequence& owner);
  bool DoRedo(LockToken& token, Sequence& owner) override;
  std::int32_t NewBundle() const noexcept { return bundle_; }

 private:
  std::int32_t bundle_ = 0;
};

class UnbundleEventsAction : public BundleNumbersAction {
 public:
  UnbundleEventsAction(LockToken& token, Sequence& owner);
  bool DoRedo(LockToken& token, Sequence& owner) override;
};
