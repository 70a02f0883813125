/*
 * Moves copied sources between this holder and the owner's tree. BringIn puts the same objects in
 * copies_ and held_, Attach hands all of held_ to the tree, and TakeBackUnused walks copies_ to
 * refill held_, ready for the next Attach.
 */
#include "actions/events/brought_in_sources.h"

#include <algorithm>

#include "actions/events/event_action_support.h"
#include "model/copying/copy_event_sources.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"

BroughtInSources::~BroughtInSources() {
  if (held_.empty()) return;
  ProjectLockGuard guard(ProjectLockGuard::Mode::Exclusive);
  for (DatabaseObject* object : held_) DestroyHeldObject(guard, object);
  held_.clear();
}

void BroughtInSources::BringIn(LockToken& token, DatabaseObject& targetProject, Sequence& owner,
                               std::vector<Event*>& events) {
  copies_ = CopyEventSources(targetProject, token, owner, events);
  // Unlike remove_if, the partition keeps the lost pointers intact behind the survivors, so they
  // can be deleted before the erase.
  auto lost = std::stable_partition(events.begin(), events.end(), [](Event* e) {
    return !e->IsParam() || static_cast<ParamEvent*>(e)->GetParameter() != nullptr;
  });
  for (auto it = lost; it != events.end(); ++it) Event::Delete(*it, true);
  events.erase(lost, events.end());
  for (DatabaseObject* object : copies_) {
    object->Detach(token);
    held_.push_back(object);
  }
}

void BroughtInSources::Attach(LockToken& token, Sequence& owner) {
  for (DatabaseObject* object : held_) object->AttachChild(token, owner, nullptr);
  held_.clear();
}

void BroughtInSources::TakeBackUnused(LockToken& token) {
  for (DatabaseObject*& object : copies_) {
    if (object == nullptr) continue;
    if (object->GetUseCount() == 0) {
      object->Detach(token);
      object->ReleaseRefs();
      held_.push_back(object);
    } else {
      // Forgetting the entry means a later undo no longer considers this object, even if its use
      // count has dropped to 0 by then.
      object = nullptr;
    }
  }
}
