#pragma once
// An edit that may take database objects (the private sources of the Seq
// and Sound events it removes) out of the tree and keeps them until it is
// destroyed or puts them back.

#include <cstdint>
#include <vector>

#include "actions/edit_action.h"

class DatabaseObject;
class EventEditScope;
struct Event;

class ObjectListAction : public EditAction {
 public:
  struct Reference {
    bool take;
    Event* event;
  };

  ~ObjectListAction() override;

  // Notes every Seq and Sound event of the list, in order.
  void CollectReferences(const std::vector<Event*>& events);
  // Removes the referenced events; a private source (no children, directly
  // under the owner) is released and, once no event uses it, taken out of
  // the tree and kept.
  void TakeReferencedEvents(EventEditScope& scope);
  // Puts the kept objects back under the owner, each where it was taken
  // from (at the end when its old neighbour is no longer there).
  void RestoreKeptObjects(LockToken& token, Sequence& owner);
  // Takes an object out of the tree (its watched references released) and
  // keeps it, to come back where it stood.
  void TakeOutOfTree(LockToken& token, DatabaseObject* object);
  // Keeps new objects that are in no tree; they come back at the end of
  // the owner's children, in this order.
  void KeepNewObjects(const std::vector<DatabaseObject*>& objects);

  const std::vector<Reference>& References() const noexcept { return references_; }
  const std::vector<DatabaseObject*>& KeptObjects() const noexcept { return kept_; }

 private:
  std::vector<Reference> references_;
  std::vector<DatabaseObject*> kept_;  // owned
  // The id of the sibling each kept object stood before (0: the last). An
  // id, not a reference: that sibling may itself leave and come back.
  std::vector<std::int32_t> keptBefore_;
};
