/*
 * Removes events that use a source object and holds on to the private sources this leaves unused,
 * so that an edit can be reversed. CollectReferences must run first, since TakeReferencedEvents
 * works through its list. Objects taken out are stored with the id of the sibling they stood
 * before, and RestoreKeptObjects uses these pairs to rebuild the order. Whatever is still kept at
 * destruction is deleted.
 */
#include "actions/object_list_action.h"

#include "actions/events/event_action_support.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

ObjectListAction::~ObjectListAction() {
  if (kept_.empty()) return;
  ProjectLockGuard guard(ProjectLockGuard::Mode::Exclusive);
  for (DatabaseObject* object : kept_) {
    // The project is read before the detach, because OnDelete still needs it afterwards.
    DatabaseObject* project = object->GetProject();
    object->Detach(guard);
    object->OnDelete(guard, project);
    delete object;
  }
  kept_.clear();
}

void ObjectListAction::CollectReferences(const std::vector<Event*>& events) {
  for (Event* e : events)
    if (e != nullptr && e->IsSource()) references_.push_back({true, e});
}

void ObjectListAction::TakeReferencedEvents(EventEditScope& scope) {
  for (Reference& ref : references_) {
    scope.Remove(ref.event);
    auto* user = static_cast<SourceEvent*>(ref.event);
    DatabaseObject* source = user->Source();
    const bool isPrivate = source != nullptr && source->GetChildCount() == 0 && source->GetParent() == &scope.Object();
    if (!isPrivate) {
      ref.take = false;
      continue;
    }
    user->DetachSource(static_cast<std::uint32_t>(source->GetId()));
    // The count is tested after this event has let go of the source. When two removed events share
    // one source, the first still finds it in use and clears take; the second finds it unused and
    // takes it out. Afterwards take is set only for references whose source was kept.
    if (ref.take && source->GetUseCount() == 0) {
      TakeOutOfTree(scope.Token(), source);
    } else {
      ref.take = false;
    }
  }
}

void ObjectListAction::RestoreKeptObjects(LockToken& token, Sequence& owner) {
  // Last taken first: each object's old neighbour is back by then.
  for (std::size_t i = kept_.size(); i-- > 0;) {
    kept_[i]->AttachChild(token, owner, FindChildById(owner, keptBefore_[i]));
  }
  kept_.clear();
  keptBefore_.clear();
}

void ObjectListAction::TakeOutOfTree(LockToken& token, DatabaseObject* object) {
  // The sibling must be read before the detach, which ends the object's place among its siblings.
  // Both lists grow together, so equal indexes belong to the same object.
  keptBefore_.push_back(SiblingIdAfter(*object));
  object->Detach(token);
  object->ReleaseRefs();
  kept_.push_back(object);
}

void ObjectListAction::KeepNewObjects(const std::vector<DatabaseObject*>& objects) {
  // Restored last first: each stands before the one kept after it.
  for (std::size_t i = 0; i < objects.size(); ++i) {
    kept_.push_back(objects[i]);
    keptBefore_.push_back(i + 1 < objects.size() ? objects[i + 1]->GetId() : 0);
  }
}
