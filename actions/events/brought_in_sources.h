#pragma once
// The sequences and sounds that events pasted from another project play:
// copies brought into the target owner. They stay out of the tree until the
// action is first redone; undo takes a copy out again once no event uses
// it, and the holder destroys the copies it still holds.

#include <vector>

#include "core/project_lock.h"

class DatabaseObject;
class Sequence;
struct Event;

class BroughtInSources {
 public:
  BroughtInSources() = default;
  ~BroughtInSources();
  BroughtInSources(const BroughtInSources&) = delete;
  BroughtInSources& operator=(const BroughtInSources&) = delete;

  // Re-points the events at the target project; a parameter event whose
  // parameter has no counterpart there controls nothing and is deleted
  // from the vector. The source copies are held out of the tree.
  void BringIn(LockToken& token, DatabaseObject& targetProject, Sequence& owner, std::vector<Event*>& events);
  // Attaches every held copy at the end of the owner.
  void Attach(LockToken& token, Sequence& owner);
  // Takes back every copy that no event uses any more; one that is used
  // stays in the tree for good.
  void TakeBackUnused(LockToken& token);

  // Entries become none for objects that stayed in the tree for good.
  const std::vector<DatabaseObject*>& Copies() const noexcept { return copies_; }
  const std::vector<DatabaseObject*>& Held() const noexcept { return held_; }

 private:
  std::vector<DatabaseObject*> copies_;
  std::vector<DatabaseObject*> held_;  // owned
};
