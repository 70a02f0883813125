/*
 * Keeps entries in use ahead of idle ones in a single list, with a counter of the idle entries
 * that has to follow moves between the two groups.
 */
#include "gui/images/shared_image_cache.h"

void SharedImageCacheCore::EvictForMiss() {
  if (idle_ <= idleLimit_) return;
  for (SharedImageEntry* e = list_.First(); e != nullptr; e = list_.Next(e)) {
    if (e->refCount != 0) continue;
    List::Unlink(e);
    delete e;
    --idle_;
    return;
  }
}

void SharedImageCacheCore::BecameIdle(SharedImageEntry* entry) {
  List::Unlink(entry);
  list_.PushBack(entry);
  ++idle_;
}

void SharedImageCacheCore::TakeReference(SharedImageEntry* entry) {
  // Tested before the count is raised: an entry coming back from idle is still included in idle_.
  if (entry->refCount == 0) --idle_;
  List::Unlink(entry);
  list_.PushFront(entry);
  ++entry->refCount;
}

void SharedImageCacheCore::LinkNew(SharedImageEntry* entry) {
  entry->refCount = 1;
  entry->cache = this;
  list_.PushFront(entry);
}

void SharedImageCacheCore::FreeAll() {
  while (SharedImageEntry* e = list_.First()) {
    List::Unlink(e);
    e->cache = nullptr;
    delete e;
  }
  idle_ = 0;
}
