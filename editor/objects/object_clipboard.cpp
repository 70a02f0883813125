/*
 * Copies, cuts and pastes object trees through a clipboard folder that is itself a database
 * object. Copying and pasting each raise copyStamp and link every source to its copy, so a child
 * can find the copy of its parent, and links left by earlier runs are ignored without being
 * cleared. Sources are listed parent first for the same reason. References between objects are
 * relinked in a second pass, when all the copies exist.
 */
#include "editor/objects/object_clipboard.h"

#include <memory>
#include <vector>

#include "core/messages/message_texts.h"
#include "model/objects/database_object.h"
#include "model/objects/object_factory.h"
#include "model/sequences/sequence.h"

namespace {

// Marks the objects of one copy run: an object's copyLink is its copy (or
// a copy's its source) only while its copyStamp is the run's.
std::int32_t copyStamp = 0;

// The object and, for an entry that covers its subtree, its descendants in
// pre-order.
void CollectAffected(DatabaseObject* object, bool subtree, std::vector<DatabaseObject*>& out) {
  out.push_back(object);
  if (!subtree) return;
  for (DatabaseObject* c = object->GetFirstChild(); c != nullptr; c = c->NextSibling()) CollectAffected(c, true, out);
}

int LinksTo(const DatabaseObject* object) {
  int links = static_cast<int>(object->CountedRefs());
  if (const auto* sequence = dynamic_cast<const Sequence*>(object)) links += sequence->GetSourceUserCount();
  return links;
}

// Where a link comes from is not examined, so one between two selected objects also counts.
// Descendants are checked only for entries taken with their children.
bool AnythingLinksTo(const SelectedObjectList& selection) {
  for (const auto& entry : selection) {
    DatabaseObject* object = entry->Get();
    if (object == nullptr) continue;
    std::vector<DatabaseObject*> affected;
    CollectAffected(object, entry->withChildren, affected);
    for (const DatabaseObject* o : affected)
      if (LinksTo(o) > 0) return true;
  }
  return false;
}

// Takes the first child anew each time, so the loop ends only because Delete removes the child
// from the folder.
void EmptyFolder(LockToken& token, DatabaseObject& folder) {
  while (DatabaseObject* child = folder.GetFirstChild()) child->Delete(token);
}

void RelinkTree(LockToken& token, DatabaseObject& object) {
  object.RelinkAfterCopy(token);
  for (DatabaseObject* c = object.GetFirstChild(); c != nullptr; c = c->NextSibling()) RelinkTree(token, *c);
}

// The copy of the nearest ancestor copied in this run.
DatabaseObject* CopiedAncestor(const DatabaseObject& object) {
  // Ancestors that were not copied are skipped: with A and its grandchild C selected but not the
  // object between, C's copy goes under A's copy, provided A came earlier in the list.
  for (DatabaseObject* a = object.GetParent(); a != nullptr; a = a->GetParent())
    if (a->copyStamp == copyStamp && a->copyLink != nullptr) return a->copyLink;
  return nullptr;
}

}  // namespace

void CopyObjects(LockToken& token, const SelectedObjectList& selection, DatabaseObject& clipboardFolder) {
  ++copyStamp;
  EmptyFolder(token, clipboardFolder);
  std::vector<DatabaseObject*> sources;
  for (const auto& entry : selection)
    if (DatabaseObject* object = entry->Get()) CollectAffected(object, entry->withChildren, sources);
  for (DatabaseObject* source : sources) {
    std::unique_ptr<DatabaseObject> copy = ObjectFactory::Copy(token, source);
    // An object the factory does not copy is left out, while its descendants move up to the next
    // copied ancestor or to the folder itself.
    if (copy == nullptr) continue;
    copy->copyStamp = copyStamp;
    DatabaseObject* parent = CopiedAncestor(*source);
    source->copyLink = copy.get();
    source->copyStamp = copyStamp;
    copy.release()->AttachChild(token, parent != nullptr ? *parent : clipboardFolder, nullptr);
  }
  // Waits for all the copies, since one may refer to another that was made later.
  for (DatabaseObject* c = clipboardFolder.GetFirstChild(); c != nullptr; c = c->NextSibling()) RelinkTree(token, *c);
}

void CutObjects(LockToken& token, const SelectedObjectList& selection, DatabaseObject& clipboardFolder,
                const ObjectQuestion& ask) {
  // Copying comes before the question, so after a No the objects are still on the clipboard and
  // only the removal is dropped.
  CopyObjects(token, selection, clipboardFolder);
  if (AnythingLinksTo(selection)) {
    // Top-level copies decide the wording: one folder with many children still counts as a single
    // object.
    const DatabaseObject* first = clipboardFolder.GetFirstChild();
    const bool single = first != nullptr && first->NextSibling() == nullptr;
    // No dialog under a held lock: the question runs with it released, and
    // the selection's watched references find what is left afterwards.
    token.Release();
    const bool yes = ask && ask(single ? kTextCutObject : kTextCutObjects,
                                single ? kTextAskDeleteCopiedObject : kTextAskDeleteCopiedObjects);
    // The lock is taken back before the answer is looked at, so the caller gets its token held on
    // both paths.
    token.AcquireExclusive();
    if (!yes) return;
  }
  RemoveSelectedObjects(token, selection);
}

void PasteObjects(LockToken& token, DatabaseObject& clipboardFolder, DatabaseObject& target, DatabaseObject* before) {
  ++copyStamp;
  // The folder poses as a source whose copy is the target, so top-level objects find their new
  // parent just as nested ones do.
  clipboardFolder.copyLink = &target;
  clipboardFolder.copyStamp = copyStamp;
  // Listed in full before anything is attached, so pasted objects cannot join the walk.
  std::vector<DatabaseObject*> sources;
  for (DatabaseObject* c = clipboardFolder.GetFirstChild(); c != nullptr; c = c->NextSibling())
    CollectAffected(c, true, sources);
  std::vector<DatabaseObject*> pasted;
  for (DatabaseObject* source : sources) {
    DatabaseObject* sourceParent = source->GetParent();
    // Unlike in CopyObjects, a child is not moved up: when an object could not be copied, its
    // whole subtree is left out.
    if (sourceParent->copyStamp != copyStamp || sourceParent->copyLink == nullptr) continue;
    std::unique_ptr<DatabaseObject> copy = ObjectFactory::Copy(token, source);
    if (copy == nullptr) continue;
    DatabaseObject* parent = sourceParent->copyLink;
    copy->SetLayoutPosition(token, -1, -1);
    source->copyLink = copy.get();
    source->copyStamp = copyStamp;
    copy->copyLink = source;
    copy->copyStamp = copyStamp;
    pasted.push_back(copy.get());
    // Only top-level copies are placed at `before`. Each goes directly ahead of it, so A and then
    // B pasted before X give A, B, X.
    copy.release()->AttachChild(token, *parent, parent == &target ? before : nullptr);
  }
  for (DatabaseObject* copy : pasted) copy->RelinkAfterCopy(token);
}
