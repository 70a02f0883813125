#include "model/objects/database_object.h"

#include <atomic>

#include "core/platform/clock.h"
#include "model/objects/model_signals.h"

namespace {
std::atomic<std::int32_t> objectIdCounter{1};
}

std::int32_t NextObjectId() {
  std::int32_t id = objectIdCounter.load(std::memory_order_relaxed);
  for (;;) {
    std::int32_t next = static_cast<std::int32_t>(static_cast<std::uint32_t>(id) + 1u);
    if (next == 0) next = 1;
    if (objectIdCounter.compare_exchange_weak(id, next, std::memory_order_relaxed)) return id;
  }
}

void SetNextObjectIdForTest(std::int32_t next) { objectIdCounter.store(next == 0 ? 1 : next); }

DatabaseObject::DatabaseObject() : id_(NextObjectId()) {}

DatabaseObject::DatabaseObject(const DatabaseObject& source)
    : id_(NextObjectId()),
      modified_(source.modified_),
      contentDirty_(source.contentDirty_),
      missing_(source.IsMissing()),
      laysOutChildren_(source.laysOutChildren_),
      layoutX_(source.layoutX_),
      layoutY_(source.layoutY_),
      type_(source.type_),
      name_(source.name_),
      note_(source.note_) {}

DatabaseObject::~DatabaseObject() {
  while (DatabaseObject* child = children_.First()) {
    ChildList::Unlink(child);
    child->parent_ = nullptr;
  }
  if (parent_ != nullptr) ChildList::Unlink(this);
}

DatabaseObject* DatabaseObject::NextSibling() const noexcept {
  return parent_ ? parent_->children_.Next(this) : nullptr;
}

DatabaseObject* DatabaseObject::PreviousSibling() const noexcept {
  return parent_ ? parent_->children_.Previous(this) : nullptr;
}

DatabaseObject* DatabaseObject::GetProject() noexcept {
  for (DatabaseObject* o = this; o != nullptr; o = o->parent_)
    if (o->type_ == ObjectType::Project) return o;
  return nullptr;
}

void DatabaseObject::EmitSubtreeChangedUpwards() {
  for (DatabaseObject* o = this; o != nullptr; o = o->parent_) o->SubtreeChanged.Emit();
}

bool DatabaseObject::AttachChild(LockToken& token, DatabaseObject& parent, DatabaseObject* before) {
  if (before == this) return false;
  const bool sameParent = parent_ == &parent;
  if (!sameParent) Detach(token);
  if (!parent.laysOutChildren_) layoutX_ = layoutY_ = -1;
  parent.children_.Insert(this, before);
  if (!sameParent) {
    parent_ = &parent;
    const TypeMask added = GetTypeMaskWithSelf();
    for (DatabaseObject* o = &parent; o != nullptr; o = o->parent_) {
      o->descendantCount_ += descendantCount_ + 1;
      o->typeMask_ = o->typeMask_ | added;
    }
  }
  parent.MarkModified(token, true);
  parent.EmitSubtreeChangedUpwards();
  return true;
}

void DatabaseObject::Detach(LockToken& token) {
  DatabaseObject* p = parent_;
  if (p == nullptr) return;
  ChildList::Unlink(this);
  parent_ = nullptr;
  for (DatabaseObject* o = p; o != nullptr; o = o->parent_) o->descendantCount_ -= descendantCount_ + 1;
  for (DatabaseObject* o = p; o != nullptr; o = o->parent_) {
    TypeMask mask;
    for (DatabaseObject* c = o->children_.First(); c != nullptr; c = o->children_.Next(c))
      mask = mask | c->GetTypeMaskWithSelf();
    if (mask == o->typeMask_) break;
    o->typeMask_ = mask;
  }
  p->MarkModified(token, true);
  Detached.Emit();
  p->EmitSubtreeChangedUpwards();
}

void DatabaseObject::Delete(LockToken& token) {
  DatabaseObject* projectRoot = GetProject();
  Detach(token);
  OnDelete(token, projectRoot);
  delete this;
}

void DatabaseObject::OnDelete(LockToken& token, DatabaseObject* projectRoot) {
  while (DatabaseObject* child = children_.First()) {
    child->OnDelete(token, projectRoot);
    delete child;
  }
  ReleaseRefs();
  viewStates_.clear();
}

void DatabaseObject::Dissolve(LockToken& token) {
  if (parent_ != nullptr) {
    DatabaseObject& p = *parent_;
    while (DatabaseObject* child = children_.First()) child->AttachChild(token, p, this);
  }
  Delete(token);
}

namespace {
// Deletes q and its emptied folder ancestors, up to the first ancestor that
// still has children or is no folder.
void PruneEmptyFolders(LockToken& token, DatabaseObject* q) {
  while (q != nullptr && q->GetType() == ObjectType::Folder && q->GetChildCount() == 0) {
    DatabaseObject* up = q->GetParent();
    q->Delete(token);
    q = up;
  }
}
}  // namespace

void DatabaseObject::DissolveAndPrune(LockToken& token) {
  DatabaseObject* q = parent_;
  Dissolve(token);
  PruneEmptyFolders(token, q);
}

void DatabaseObject::DeleteAndPrune(LockToken& token) {
  DatabaseObject* q = parent_;
  Delete(token);
  PruneEmptyFolders(token, q);
}

void DatabaseObject::MarkModified(LockToken& token, bool on) {
  if (on) {
    for (DatabaseObject* o = this; o != nullptr && !o->modified_; o = o->parent_) {
      o->modified_ = true;
      o->ModifiedChanged.Emit();
    }
    return;
  }
  if (!modified_) return;
  modified_ = false;
  ModifiedChanged.Emit();
  for (DatabaseObject* c = children_.First(); c != nullptr; c = children_.Next(c))
    if (c->modified_) c->MarkModified(token, false);
}

void DatabaseObject::SetName(LockToken& token, const std::wstring& name) {
  if (name == name_) return;
  name_ = name;
  MarkModified(token, true);
  if (type_ == ObjectType::Sound && !contentDirty_) {
    contentDirty_ = true;
    ModifiedChanged.Emit();
  }
  NameChanged.Emit();
  Changed.Emit();
  // A Parameter also announces ModelSignals::ParameterNameChanged.
  if (type_ == ObjectType::Parameter) ModelSignals::Emit(&ModelSignals::ParameterNameChanged);
}

void DatabaseObject::SetNote(LockToken& token, const std::wstring& text) {
  if (text == note_) return;
  note_ = text;
  MarkModified(token, true);
  ModifiedChanged.Emit();
}

void DatabaseObject::MakeUniqueName(LockToken& token, int index, bool useFirstDigits) {
  SetName(token, NumberedName(name_, index, useFirstDigits));
}

void DatabaseObject::SetLayoutPosition(LockToken& token, std::int32_t x, std::int32_t y) {
  if (x == layoutX_ && y == layoutY_) return;
  layoutX_ = x;
  layoutY_ = y;
  if (parent_ != nullptr) {
    parent_->LayoutChanged.Emit();
    parent_->MarkModified(token, true);
  }
}

void DatabaseObject::MarkActive() {
  active_ = true;
  activityTime_ = MillisecondTime();
  ModifiedChanged.Emit();
  Activity.Emit();
}

std::wstring NumberedName(const std::wstring& name, int index, bool useFirstDigits) {
  const std::size_t n = name.size();
  auto isDigit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
  std::size_t firstRun = std::wstring::npos, runStart = std::wstring::npos;
  for (std::size_t i = 0; i < n;) {
    if (name[i] == L'#') {
      if (i + 1 < n && isDigit(name[i + 1])) {
        runStart = i + 1;
        break;
      }
      ++i;
      continue;
    }
    if (isDigit(name[i])) {
      if (firstRun == std::wstring::npos) firstRun = i;
      while (i < n && isDigit(name[i])) ++i;
      continue;
    }
    ++i;
  }
  if (runStart == std::wstring::npos) {
    if (!useFirstDigits || firstRun == std::wstring::npos) return name;
    runStart = firstRun;
  }
  std::size_t runEnd = runStart;
  while (runEnd < n && isDigit(name[runEnd])) ++runEnd;
  return name.substr(0, runStart) + std::to_wstring(static_cast<long long>(index) + 1) + name.substr(runEnd);
}
