/*
 * Deletes, sorts and regroups the selected database objects, changing the object tree under an
 * exclusive project lock. A delete counts what it would touch, builds a question from the counts,
 * asks with the lock released and then locks again to remove. Moving into a new folder has the
 * same shape: prepare, let the user edit unlocked, then commit or discard. As the tree may change
 * while unlocked, objects are fetched anew after locking, and null is handled.
 */
#include "editor/objects/object_commands.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include <algorithm>
#include <cwctype>
#include <vector>

#include "core/messages/message_texts.h"
#include "model/objects/folder.h"

namespace {

// Both pointers lead into the tree, so use them under the lock that was held for counting. single
// is the last live entry seen and identifies the object just when entries is 1.
struct AffectedCounts {
  int entries = 0;
  int children = 0;
  bool linked = false;
  int unsavedSounds = 0;
  const DatabaseObject* lastUnsaved = nullptr;
  const DatabaseObject* single = nullptr;
};

void CountOne(AffectedCounts& counts, const DatabaseObject& object) {
  if (object.GetUseCount() > 0 || object.CountedRefs() > 0) counts.linked = true;
  if (object.GetType() == ObjectType::Sound && object.IsContentDirty()) {
    ++counts.unsavedSounds;
    counts.lastUnsaved = &object;
  }
}

AffectedCounts CountAffected(const SelectedObjectList& selection) {
  AffectedCounts counts;
  for (const auto& entry : selection) {
    const DatabaseObject* object = entry->Get();
    if (object == nullptr) continue;
    ++counts.entries;
    counts.single = object;
    CountOne(counts, *object);
    if (!entry->withChildren) continue;
    counts.children += object->GetDescendantCount();
    // The entry itself went through CountOne above; the walk adds links and unsaved sounds found
    // below it.
    for (const DatabaseObject* d = DatabaseObject::NextInPreOrder(object, object); d != nullptr;
         d = DatabaseObject::NextInPreOrder(object, d))
      CountOne(counts, *d);
  }
  return counts;
}

std::wstring CountedText(int entries, int children) {
  if (children == 0) return fmt::format(fmt::runtime(kTextAskDeleteObjects), entries);
  if (entries == 1)
    return children == 1 ? std::wstring(kTextAskDeleteObjectAndChild)
                         : fmt::format(fmt::runtime(kTextAskDeleteObjectAndChildren), children);
  return children == 1 ? fmt::format(fmt::runtime(kTextAskDeleteObjectsAndChild), entries)
                       : fmt::format(fmt::runtime(kTextAskDeleteObjectsAndChildren), entries, children);
}

// Names compared case-insensitively over the shorter length; on an equal
// part the shorter name first.
bool SortsAfter(const std::wstring& a, const std::wstring& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const wint_t x = std::towlower(a[i]);
    const wint_t y = std::towlower(b[i]);
    if (x != y) return x > y;
  }
  // "Drums" and "drum" agree over four letters, so 5 > 4 puts "Drums" after. Equal names give
  // false both ways, as std::stable_sort requires.
  return a.size() > b.size();
}

bool IsInside(const DatabaseObject* object, const DatabaseObject* ancestor) {
  for (const DatabaseObject* o = object; o != nullptr; o = o->GetParent())
    if (o == ancestor) return true;
  return false;
}

DatabaseObject* RootOf(DatabaseObject* object) {
  while (object->GetParent() != nullptr) object = object->GetParent();
  return object;
}

}  // namespace

DeleteQuestion PlanDeleteQuestion(const LockToken&, const SelectedObjectList& selection) {
  const AffectedCounts counts = CountAffected(selection);
  DeleteQuestion question;
  // A sum of 1 means one live entry without counted descendants, so single is set wherever it is
  // read below.
  const bool one = counts.entries + counts.children == 1;
  if (one) {
    question.caption = fmt::format(fmt::runtime(kTextDeleteNamed), counts.single->GetName());
    question.text = fmt::format(fmt::runtime(kTextAskDeleteNamed), counts.single->GetName());
  } else {
    question.caption = kTextDeleteMultipleObjects;
    question.text = CountedText(counts.entries, counts.children);
  }
  if (counts.linked)
    question.text += std::wstring(L"\n\n") + (one ? kTextLinksToObjectDisconnected : kTextLinksToObjectsDisconnected);
  if (counts.unsavedSounds == 1)
    question.text += L"\n\n" + fmt::format(fmt::runtime(kTextSoundChangesLost), counts.lastUnsaved->GetName());
  else if (counts.unsavedSounds > 1)
    question.text += L"\n\n" + fmt::format(fmt::runtime(kTextSoundsChangesLost), counts.unsavedSounds);
  return question;
}

void RemoveSelectedObjects(LockToken& token, const SelectedObjectList& selection) {
  for (const auto& entry : selection) {
    // Resolved at its turn, since deleting an earlier entry may have taken this object along.
    DatabaseObject* object = entry->Get();
    if (object == nullptr) continue;
    DatabaseObject* parent = object->GetParent();
    // Children a and b end up as a, b, object under the parent, keeping their order. Attaching
    // moves a child away, so GetFirstChild yields the next one until none is left.
    if (!entry->withChildren && parent != nullptr)
      while (DatabaseObject* child = object->GetFirstChild()) child->AttachChild(token, *parent, object);
    object->Delete(token);
  }
}

bool DeleteObjects(const SelectedObjectList& selection, const ObjectQuestion& ask) {
  DeleteQuestion question;
  {
    // Counting needs just a shared hold. It ends with this block, and the question keeps strings
    // rather than pointers into the tree.
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    if (CountAffected(selection).entries == 0) return false;
    question = PlanDeleteQuestion(hold, selection);
  }
  // A missing question function counts as No.
  if (!ask || !ask(question.caption, question.text)) return false;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  RemoveSelectedObjects(hold, selection);
  return true;
}

void SortObjectsAlphabetically(LockToken& token, const SelectedObjectList& selection) {
  std::vector<DatabaseObject*> objects;
  for (const auto& entry : selection)
    if (DatabaseObject* o = entry->Get()) objects.push_back(o);
  // Neighbour swaps never move an object past one of another parent and
  // swap only names that sort after the next one: each run of neighbours
  // of one parent ends up stably sorted, which a stable sort of each run
  // gives at once.
  for (auto run = objects.begin(); run != objects.end();) {
    DatabaseObject* parent = (*run)->GetParent();
    const auto end =
        std::find_if(run, objects.end(), [&](const DatabaseObject* o) { return o->GetParent() != parent; });
    std::stable_sort(run, end, [](const DatabaseObject* a, const DatabaseObject* b) {
      // Swapped arguments turn "sorts after" into "goes before".
      return SortsAfter(b->GetName(), a->GetName());
    });
    run = end;
  }
  // Works from the back: the last object of a run stays put and the others go directly before
  // their successor. For A, B, C that is B before C, then A before B. With fewer than two objects
  // the condition fails at once.
  for (std::size_t i = objects.size(); i-- > 1;) {
    DatabaseObject* object = objects[i - 1];
    DatabaseObject* next = objects[i];
    DatabaseObject* parent = object->GetParent();
    if (parent != nullptr && parent == next->GetParent() && object->NextSibling() != next)
      object->AttachChild(token, *parent, next);
  }
}

void MoveIntoFolder(LockToken& token, const SelectedObjectList& selection, DatabaseObject& folder) {
  bool first = true;
  for (const auto& entry : selection) {
    DatabaseObject* object = entry->Get();
    if (object == nullptr || object == &folder) continue;
    // The folder takes the first object's place, so it is attached before that object moves into
    // it.
    if (first) {
      if (object->GetParent() != nullptr) folder.AttachChild(token, *object->GetParent(), object);
      first = false;
    } else if (IsInside(object, &folder)) {
      // Already carried in by a selected ancestor; attaching it again would pull it away from its
      // parent.
      continue;
    }
    object->AttachChild(token, folder, nullptr);
  }
}

DatabaseObject* MoveObjectsToNewFolder(const SelectedObjectList& selection, const ObjectPropertiesEditor& edit) {
  // Watched references, because either object may be gone once the lock has been dropped for the
  // edit.
  ObjectRef root;
  ObjectRef folder;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    DatabaseObject* first = selection.empty() ? nullptr : selection.front()->Get();
    if (first == nullptr) return nullptr;
    root.Set(RootOf(first));
    auto* made = new Folder();
    made->SetName(hold, L"New folder");
    folder.Set(made);
  }
  const bool accepted = edit && edit(root, folder);
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  auto* made = static_cast<DatabaseObject*>(folder.Get());
  DatabaseObject* first = selection.front()->Get();
  if (made == nullptr) return nullptr;
  if (accepted && first != nullptr && first->GetParent() != nullptr) {
    MoveIntoFolder(hold, selection, *made);
    return made;
  }
  DiscardObject(hold, made, static_cast<DatabaseObject*>(root.Get()));
  return nullptr;
}

// The pointer is dead on return. OnDelete runs after the detach but before the memory is freed,
// and projectRoot can be null if the root vanished during an edit.
void DiscardObject(LockToken& token, DatabaseObject* object, DatabaseObject* projectRoot) {
  if (object == nullptr) return;
  if (object->GetParent() != nullptr) object->Detach(token);
  object->OnDelete(token, projectRoot);
  delete object;
}
