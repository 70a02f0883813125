/*
 * Copies object trees in three sweeps: copy and stamp every object, attach the copies, then relink
 * them. The sweeps can't be merged, because attaching looks for copies of ancestors and relinking
 * may meet a reference to any object of the set. Link and stamp are stored in the source objects
 * themselves, so a second pass over the same objects overwrites what the first one left there.
 */
#include "model/copying/copy_pass.h"

#include <atomic>

#include "model/objects/database_object.h"
#include "model/objects/object_factory.h"

namespace {
std::atomic<std::int32_t> passNumber{0};

// The nearest ancestor of object copied in the pass.
DatabaseObject* CopiedAncestor(const DatabaseObject& object, std::int32_t stamp) {
  for (DatabaseObject* a = object.GetParent(); a != nullptr; a = a->GetParent())
    if (a->copyStamp == stamp && a->copyLink != nullptr) return a->copyLink;
  return nullptr;
}
}  // namespace

std::int32_t BeginCopyPass() {
  std::int32_t next = passNumber.fetch_add(1, std::memory_order_relaxed) + 1;
  // The counter wraps from 2147483647 to the negative numbers and in time reaches 0; the second
  // step then returns 1.
  if (next == 0) next = passNumber.fetch_add(1, std::memory_order_relaxed) + 1;  // 0 is "never copied"
  return next;
}

DatabaseObject* CopyMadeInPass(const DatabaseObject* object, std::int32_t stamp) noexcept {
  if (object == nullptr || object->copyStamp != stamp) return nullptr;
  return object->copyLink;
}

std::vector<DatabaseObject*> CopyObjectTrees(LockToken& token, const std::vector<DatabaseObject*>& objects,
                                             bool deep, DatabaseObject& destination, DatabaseObject* before) {
  const std::int32_t stamp = BeginCopyPass();
  std::vector<DatabaseObject*> sources;  // every copied object, in pre-order
  std::vector<DatabaseObject*> copies;   // their copies, in the same order
  std::vector<DatabaseObject*> tops;
  auto copyOne = [&](DatabaseObject* source) {
    if (source->copyStamp == stamp) return;  // already inside another copied subtree
    auto made = ObjectFactory::Copy(token, source);
    // A source without a copy stays unstamped, so copies of its children go to the next copied
    // ancestor up, or to destination.
    if (made == nullptr) return;
    DatabaseObject* copy = made.release();
    source->copyLink = copy;
    source->copyStamp = stamp;
    copy->copyLink = nullptr;
    copy->copyStamp = stamp;
    sources.push_back(source);
    copies.push_back(copy);
  };
  for (DatabaseObject* object : objects) {
    if (object == nullptr) continue;
    copyOne(object);
    if (!deep) continue;
    for (DatabaseObject* d = DatabaseObject::NextInPreOrder(object, object); d != nullptr;
         d = DatabaseObject::NextInPreOrder(object, d))
      copyOne(d);
  }
  // For a list of child, then parent, the child is copied first but still lands below the parent's
  // copy, since all copies exist by now.
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (DatabaseObject* parent = CopiedAncestor(*sources[i], stamp)) {
      copies[i]->AttachChild(token, *parent, nullptr);
    } else {
      copies[i]->AttachChild(token, destination, before);
      tops.push_back(copies[i]);
    }
  }
  for (DatabaseObject* copy : copies) copy->RelinkAfterCopy(token);
  for (DatabaseObject* source : sources) source->copyLink = nullptr;
  return tops;
}
