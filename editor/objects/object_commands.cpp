#include "editor/objects/object_commands.h"

#include <fmt/xchar.h>

#include <algorithm>
#include <cwctype>
#include <vector>

#include "editor/objects/object_link_list.h"
#include "model/objects/database_object.h"
#include "model/objects/object_factory.h"
#include "model/sequences/sequence.h"
#include "model/sounds/sound.h"

namespace {

std::int32_t copyStamp = 0;

// The object and, for a subtree entry, its descendants in pre-order.
void CollectAffected(DatabaseObject* object, bool subtree, std::vector<DatabaseObject*>& out) {
  out.push_back(object);
  if (!subtree) return;
  for (DatabaseObject* c = object->GetFirstChild(); c != nullptr; c = c->NextSibling()) CollectAffected(c, true, out);
}

int CountDescendants(const DatabaseObject* object) {
  int count = 0;
  for (DatabaseObject* c = object->GetFirstChild(); c != nullptr; c = c->NextSibling()) count += 1 + CountDescendants(c);
  return count;
}

int LinksTo(const DatabaseObject* object) {
  int links = static_cast<int>(object->CountedRefs());
  if (const auto* sequence = dynamic_cast<const Sequence*>(object)) links += sequence->GetSourceUserCount();
  return links;
}

int LinksToSelection(const ObjectLinkList& selection) {
  int links = 0;
  for (std::size_t i = 0; i < selection.Size(); ++i) {
    DatabaseObject* object = selection.At(i);
    if (object == nullptr) continue;
    std::vector<DatabaseObject*> affected;
    CollectAffected(object, selection.CoversSubtree(i), affected);
    for (const DatabaseObject* o : affected) links += LinksTo(o);
  }
  return links;
}

void DeleteSelected(LockToken& token, const ObjectLinkList& selection) {
  for (std::size_t i = 0; i < selection.Size(); ++i) {
    DatabaseObject* object = selection.At(i);
    if (object == nullptr) continue;
    if (!selection.CoversSubtree(i))
      if (DatabaseObject* parent = object->GetParent())
        while (DatabaseObject* child = object->GetFirstChild()) child->AttachChild(token, *parent, object);
    object->Delete(token);
  }
}

void EmptyFolder(LockToken& token, DatabaseObject& folder) {
  while (DatabaseObject* child = folder.GetFirstChild()) child->Delete(token);
}

void RelinkTree(LockToken& token, DatabaseObject& object) {
  object.RelinkAfterCopy(token);
  for (DatabaseObject* c = object.GetFirstChild(); c != nullptr; c = c->NextSibling()) RelinkTree(token, *c);
}

// The copy of the nearest ancestor copied in this run.
DatabaseObject* CopiedAncestor(const DatabaseObject& object) {
  for (DatabaseObject* a = object.GetParent(); a != nullptr; a = a->GetParent())
    if (a->copyStamp == copyStamp && a->copyLink != nullptr) return a->copyLink;
  return nullptr;
}

// Names compare case-insensitively over the shorter length; on a tie the
// shorter name goes first.
bool SortsAfter(const std::wstring& a, const std::wstring& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const wint_t x = std::towlower(a[i]), y = std::towlower(b[i]);
    if (x != y) return x > y;
  }
  return a.size() > b.size();
}

}  // namespace

DeleteConfirmation MakeDeleteConfirmation(int e, int s, const std::wstring& name, bool links, int u,
                                          const std::wstring& unsavedName) {
  DeleteConfirmation c;
  const bool one = s + e == 1;
  if (one) {
    c.caption = fmt::format(L"Delete '{}'", name);
    c.text = fmt::format(L"Are you sure you want to delete '{}'?", name);
  } else {
    c.caption = L"Delete Multiple Objects";
    if (s == 0)
      c.text = fmt::format(L"Are you sure you want to delete {} selected objects?", e);
    else if (e > 1 && s == 1)
      c.text = fmt::format(L"Are you sure you want to delete {} selected objects and 1 child object?", e);
    else if (e > 1)
      c.text = fmt::format(L"Are you sure you want to delete {} selected objects and {} child objects?", e, s);
    else if (s == 1)
      c.text = L"Are you sure you want to delete 1 selected object and 1 child object?";
    else
      c.text = fmt::format(L"Are you sure you want to delete 1 selected object and {} child objects?", s);
  }
  if (links)
    c.text += one ? L"\n\nOther objects and events may link to this object. These links will be disconnected."
                  : L"\n\nOther objects and events may link to these objects. These links will be disconnected.";
  if (u == 1)
    c.text += fmt::format(L"\n\nThe sound '{}' contains unsaved changes that will be lost.", unsavedName);
  else if (u > 1)
    c.text += fmt::format(L"\n\n{} sounds contains unsaved changes that will be lost.", u);
  return c;
}

void DeleteObjects(const ObjectLinkList& selection, const ObjectQuestion& ask) {
  DeleteConfirmation question;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    int entries = 0, children = 0, links = 0, unsaved = 0;
    std::wstring name, unsavedName;
    for (std::size_t i = 0; i < selection.Size(); ++i) {
      DatabaseObject* object = selection.At(i);
      if (object == nullptr) continue;
      ++entries;
      name = object->GetName();
      if (selection.CoversSubtree(i)) children += CountDescendants(object);
      std::vector<DatabaseObject*> affected;
      CollectAffected(object, selection.CoversSubtree(i), affected);
      for (const DatabaseObject* o : affected) {
        links += LinksTo(o);
        if (o->GetType() == ObjectType::Sound && o->IsModified()) {
          ++unsaved;
          unsavedName = o->GetName();
        }
      }
    }
    if (entries == 0) return;
    question = MakeDeleteConfirmation(entries, children, name, links > 0, unsaved, unsavedName);
  }
  if (!ask || !ask(question.caption, question.text)) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  DeleteSelected(token, selection);
}

void CopyObjects(LockToken& token, const ObjectLinkList& selection, DatabaseObject& clipboardFolder) {
  ++copyStamp;
  EmptyFolder(token, clipboardFolder);
  std::vector<DatabaseObject*> sources;
  for (std::size_t i = 0; i < selection.Size(); ++i)
    if (DatabaseObject* object = selection.At(i)) CollectAffected(object, selection.CoversSubtree(i), sources);
  for (DatabaseObject* source : sources) {
    std::unique_ptr<DatabaseObject> copy = ObjectFactory::Copy(token, source);
    if (copy == nullptr) continue;
    copy->copyStamp = copyStamp;
    DatabaseObject* parent = CopiedAncestor(*source);
    source->copyLink = copy.get();
    source->copyStamp = copyStamp;
    copy.release()->AttachChild(token, parent != nullptr ? *parent : clipboardFolder, nullptr);
  }
  for (DatabaseObject* c = clipboardFolder.GetFirstChild(); c != nullptr; c = c->NextSibling()) RelinkTree(token, *c);
}

void CutObjects(LockToken& token, const ObjectLinkList& selection, DatabaseObject& clipboardFolder,
                const ObjectQuestion& ask) {
  CopyObjects(token, selection, clipboardFolder);
  if (LinksToSelection(selection) > 0) {
    const bool single = clipboardFolder.GetFirstChild() != nullptr && clipboardFolder.GetFirstChild()->NextSibling() == nullptr;
    const std::wstring caption = single ? L"Cut Object" : L"Cut Objects";
    const std::wstring text =
        single ? L"The selected object has been copied to the clipboard.\nDeleting the object however will disconnect "
                 L"links to the object within the project.\n\nAre you sure you want to delete the selected object?"
               : L"The selected objects have been copied to the clipboard.\nDeleting the objects however will "
                 L"disconnect links to the objects within the project.\n\nAre you sure you want to delete the "
                 L"selected objects?";
    // No dialog under a held lock: the question runs with it released, and
    // the selection's watched links find what is left afterwards.
    token.Release();
    const bool yes = ask && ask(caption, text);
    token.AcquireExclusive();
    if (!yes) return;
  }
  DeleteSelected(token, selection);
}

void PasteObjects(LockToken& token, DatabaseObject& clipboardFolder, DatabaseObject& target, DatabaseObject* before) {
  ++copyStamp;
  clipboardFolder.copyLink = &target;
  clipboardFolder.copyStamp = copyStamp;
  std::vector<DatabaseObject*> sources;
  for (DatabaseObject* c = clipboardFolder.GetFirstChild(); c != nullptr; c = c->NextSibling())
    CollectAffected(c, true, sources);
  std::vector<DatabaseObject*> pasted;
  for (DatabaseObject* source : sources) {
    std::unique_ptr<DatabaseObject> copy = ObjectFactory::Copy(token, source);
    if (copy == nullptr) continue;
    DatabaseObject* parent = source->GetParent()->copyLink;
    if (parent == nullptr || source->GetParent()->copyStamp != copyStamp) continue;
    copy->SetLayoutPosition(token, -1, -1);
    source->copyLink = copy.get();
    source->copyStamp = copyStamp;
    copy->copyLink = source;
    copy->copyStamp = copyStamp;
    pasted.push_back(copy.get());
    copy.release()->AttachChild(token, *parent, parent == &target ? before : nullptr);
  }
  for (DatabaseObject* copy : pasted) copy->RelinkAfterCopy(token);
}

void SortObjectsAlphabetically(LockToken& token, const ObjectLinkList& selection) {
  std::vector<DatabaseObject*> objects;
  for (std::size_t i = 0; i < selection.Size(); ++i)
    if (DatabaseObject* object = selection.At(i)) objects.push_back(object);
  if (objects.size() < 2) return;
  // Neighbour swaps never move an object past one of another parent, and
  // swap only names that sort after the next one: each run of neighbours
  // of one parent ends up stably sorted, which a stable sort of each run
  // gives at once.
  for (auto run = objects.begin(); run != objects.end();) {
    auto end = std::find_if(run, objects.end(), [&](const DatabaseObject* o) { return o->GetParent() != (*run)->GetParent(); });
    std::stable_sort(run, end, [](const DatabaseObject* a, const DatabaseObject* b) {
      return SortsAfter(b->GetName(), a->GetName());
    });
    run = end;
  }
  for (std::size_t i = objects.size() - 1; i-- > 0;) {
    DatabaseObject* object = objects[i];
    DatabaseObject* next = objects[i + 1];
    if (object->GetParent() == next->GetParent() && object->GetParent() != nullptr && object->NextSibling() != next)
      object->AttachChild(token, *object->GetParent(), next);
  }
}
