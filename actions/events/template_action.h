#pragma once
// Moves the objects of a track template (the children of the template's
// arrangement) into the target arrangement. The new-track-from-template
// command detaches each object and adds it; the action owns every object
// it holds out of the tree.

#include <cstdint>
#include <vector>

#include "actions/edit_action.h"

class DatabaseObject;

class TemplateAction : public EditAction {
 public:
  TemplateAction() = default;
  ~TemplateAction() override;

  // Takes over a detached object.
  void Add(DatabaseObject* object);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  struct Entry {
    DatabaseObject* object;  // held out of the tree, or none
    std::int32_t id;
  };
  const std::vector<Entry>& Entries() const noexcept { return entries_; }

 private:
  std::vector<Entry> entries_;
};
