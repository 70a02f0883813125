#pragma once
// One cache of generated images shared through reference counts: the most
// recently requested entry first, idle entries (count 0) gathered at the
// tail in the order they were released. Idle entries stay for reuse; a miss
// frees the idle entry released longest ago while more than the limit are
// idle. Entries in use are never freed. GUI thread only.

#include <cstdint>
#include <memory>

#include "core/lists/intrusive_list.h"

struct SharedImageTag {};

// Base of the entries: the list node and the reference count.
struct SharedImageEntry : ListNode<SharedImageTag> {
  std::int32_t refCount = 0;
};

template <class Entry>
class SharedImageCache {
 public:
  explicit SharedImageCache(int idleLimit) : idleLimit_(idleLimit) {}
  ~SharedImageCache() { FreeAll(); }
  SharedImageCache(const SharedImageCache&) = delete;
  SharedImageCache& operator=(const SharedImageCache&) = delete;

  // The first entry from the head that matches, moved to the head and
  // counted once more; null when none does.
  template <class Matches>
  Entry* Acquire(const Matches& matches) {
    for (Entry* e = list_.First(); e != nullptr; e = list_.Next(e)) {
      if (!matches(*e)) continue;
      if (e->refCount == 0) --idle_;
      List::Unlink(e);
      list_.PushFront(e);
      ++e->refCount;
      return e;
    }
    return nullptr;
  }

  // Before a new entry is made: frees one idle entry while more than the
  // limit are idle.
  void EvictForMiss() {
    if (idle_ <= idleLimit_) return;
    for (Entry* e = list_.First(); e != nullptr; e = list_.Next(e)) {
      if (e->refCount != 0) continue;
      List::Unlink(e);
      delete e;
      --idle_;
      return;
    }
  }

  // Links a new entry at the head, counted once.
  Entry* Insert(std::unique_ptr<Entry> entry) {
    Entry* e = entry.release();
    e->refCount = 1;
    list_.PushFront(e);
    return e;
  }

  void Release(Entry* e) {
    if (e == nullptr || e->refCount <= 0) return;
    if (--e->refCount > 0) return;
    List::Unlink(e);
    list_.PushBack(e);
    ++idle_;
  }

  int IdleCount() const { return idle_; }
  Entry* First() const { return list_.First(); }
  Entry* Next(const Entry* e) const { return list_.Next(e); }

 private:
  using List = IntrusiveList<Entry, SharedImageTag>;

  void FreeAll() {
    while (Entry* e = list_.First()) {
      List::Unlink(e);
      delete e;
    }
    idle_ = 0;
  }

  List list_;
  int idleLimit_;
  int idle_ = 0;
};
