#include "actions/events/template_action.h"

#include "actions/events/event_action_support.h"
#include "model/sequences/sequence.h"

namespace {
DatabaseObject* FindAnyById(DatabaseObject& root, std::int32_t id) {
  for (DatabaseObject* o = &root; o != nullptr; o = DatabaseObject::NextInPreOrder(&root, o))
    if (o->GetId() == id) return o;
  return nullptr;
}
}  // namespace

TemplateAction::~TemplateAction() {
  bool holds = false;
  for (const Entry& e : entries_) holds |= e.object != nullptr;
  if (!holds) return;
  ProjectLockGuard guard(ProjectLockGuard::Mode::Exclusive);
  for (Entry& e : entries_) {
    DestroyHeldObject(guard, e.object);
    e.object = nullptr;
  }
}

void TemplateAction::Add(DatabaseObject* object) {
  if (object != nullptr) entries_.push_back({object, object->GetId()});
}

bool TemplateAction::DoRedo(LockToken& token, Sequence& owner) {
  for (Entry& e : entries_) {
    if (e.object == nullptr) continue;
    e.object->AttachChild(token, owner, nullptr);
    e.object = nullptr;
  }
  return true;
}

bool TemplateAction::DoUndo(LockToken& token, Sequence& owner) {
  for (Entry& e : entries_) {
    if (e.object != nullptr) continue;
    DatabaseObject* found = FindAnyById(owner, e.id);
    if (found == nullptr || found == &owner || found->GetUseCount() != 0) continue;
    found->Detach(token);
    found->ReleaseRefs();
    e.object = found;
  }
  return true;
}
