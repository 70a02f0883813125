#pragma once
// One cache of generated images shared through reference counts: the most
// recently requested entry first, idle entries (count 0) gathered at the
// tail in the order they were released. Idle entries stay for reuse; a miss
// frees the idle entry released longest ago while more than the limit are
// idle. Entries in use are never freed. Holders keep entries through
// SharedRef handles, so every reference taken is dropped exactly once; the
// cache must outlive the handles. GUI thread only.

#include <cstdint>
#include <memory>

#include "core/lists/intrusive_list.h"
#include "gui/bitmap/shared_ref.h"

struct SharedImageTag {};
class SharedImageCacheCore;

// Base of the entries: the list node, the reference count and the cache.
struct SharedImageEntry : ListNode<SharedImageTag> {
  virtual ~SharedImageEntry() = default;
  void AddReference() noexcept { ++refCount; }
  void DropReference() noexcept;

  std::int32_t refCount = 0;
  SharedImageCacheCore* cache = nullptr;
};

// The untyped list work of a cache.
class SharedImageCacheCore {
 public:
  explicit SharedImageCacheCore(int idleLimit) : idleLimit_(idleLimit) {}
  ~SharedImageCacheCore() { FreeAll(); }
  SharedImageCacheCore(const SharedImageCacheCore&) = delete;
  SharedImageCacheCore& operator=(const SharedImageCacheCore&) = delete;

  int IdleCount() const { return idle_; }
  // Before a new entry is made: frees one idle entry while more than the
  // limit are idle.
  void EvictForMiss();
  // Parks an entry whose last reference went at the idle tail.
  void BecameIdle(SharedImageEntry* entry);

 protected:
  using List = IntrusiveList<SharedImageEntry, SharedImageTag>;
  // Moves the entry to the head and counts it once more.
  void TakeReference(SharedImageEntry* entry);
  void LinkNew(SharedImageEntry* entry);

  List list_;

 private:
  void FreeAll();

  int idleLimit_;
  int idle_ = 0;
};

inline void SharedImageEntry::DropReference() noexcept {
  if (refCount <= 0 || --refCount > 0) return;
  if (cache != nullptr) cache->BecameIdle(this);
}

template <class Entry>
class SharedImageCache : public SharedImageCacheCore {
 public:
  using Ref = SharedRef<Entry>;
  using SharedImageCacheCore::SharedImageCacheCore;

  // The first entry from the head that matches, moved to the head; empty
  // when none does.
  template <class Matches>
  Ref Acquire(const Matches& matches) {
    for (SharedImageEntry* e = list_.First(); e != nullptr; e = list_.Next(e)) {
      Entry& entry = static_cast<Entry&>(*e);
      if (!matches(entry)) continue;
      TakeReference(e);
      return Ref::Adopt(&entry);
    }
    return {};
  }

  // Links a new entry at the head, held by the returned reference.
  Ref Insert(std::unique_ptr<Entry> entry) {
    Entry* e = entry.release();
    LinkNew(e);
    return Ref::Adopt(e);
  }
};
