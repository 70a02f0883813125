#include "actions/object_list_action.h"

#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"

ObjectListAction::~ObjectListAction() {
  if (kept_.empty()) return;
  ProjectLockGuard guard(ProjectLockGuard::Mode::Exclusive);
  for (DatabaseObject* object : kept_) {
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
    if (ref.take && source->GetUseCount() == 0) {
      source->Detach(scope.Token());
      source->ReleaseRefs();
      kept_.push_back(source);
    } else {
      ref.take = false;
    }
  }
}

void ObjectListAction::RestoreKeptObjects(LockToken& token, Sequence& owner) {
  for (DatabaseObject* object : kept_) object->AttachChild(token, owner, nullptr);
  kept_.clear();
}
