/*
 * Keeps references and their targets in step: a target lists the references that point to it, and
 * its end sets each of them to null and posts the signal it carries. One process-wide mutex guards
 * the lists, the counts and the changes to the pointers.
 */
#include "core/refs/object_ref.h"

#include <mutex>

#include "core/signals/signal.h"

struct ObjectRefTag {};

namespace {

using ReferenceList = IntrusiveList<ObjectRef, ObjectRefTag>;

// Made on first use and never destroyed, so references with static storage
// may be reset in any order at exit.
std::mutex& ReferenceLock() noexcept {
  static std::mutex* const lock = new std::mutex;
  return *lock;
}

}  // namespace

void ObjectRef::Set(RefTarget* target, Signal* notification) noexcept {
  std::lock_guard<std::mutex> lock(ReferenceLock());
  RefTarget* old = target_.load(std::memory_order_relaxed);
  if (old != nullptr) {
    // Setting the same target again is fine: the reference leaves the list and rejoins it at the
    // front, with the count unchanged.
    ReferenceList::Unlink(this);
    if (counted_) --old->countedRefs_;
  }
  target_.store(target, std::memory_order_release);
  notification_ = notification;
  if (target != nullptr) {
    target->references_.PushFront(this);
    if (counted_) ++target->countedRefs_;
  }
}

void ObjectRef::Reset() noexcept {
  std::lock_guard<std::mutex> lock(ReferenceLock());
  RefTarget* old = target_.load(std::memory_order_relaxed);
  // Resetting an empty reference does nothing, and no reset posts the notification.
  if (old == nullptr) return;
  ReferenceList::Unlink(this);
  if (counted_) --old->countedRefs_;
  target_.store(nullptr, std::memory_order_release);
}

RefTarget::~RefTarget() { ReleaseRefs(); }

void RefTarget::ReleaseRefs() {
  if (references_.IsEmpty()) return;
  std::unique_lock<std::mutex> lock(ReferenceLock());
  // The lock is given up for each post, so always restart from the front.
  while (ObjectRef* reference = references_.First()) {
    // Unlinking before the post makes the loop advance, since the next pass takes the new first
    // entry.
    ReferenceList::Unlink(reference);
    if (reference->counted_) --countedRefs_;
    reference->target_.store(nullptr, std::memory_order_release);
    if (Signal* notification = reference->notification_) {
      // The mutex is not recursive, so a post that led to Set or Reset on this thread would
      // deadlock if it were still held.
      lock.unlock();
      notification->Post();
      lock.lock();
    }
  }
}

std::uint32_t RefTarget::CountedRefs() const noexcept {
  std::lock_guard<std::mutex> lock(ReferenceLock());
  return countedRefs_;
}

bool RefTarget::HasRefs() const noexcept {
  std::lock_guard<std::mutex> lock(ReferenceLock());
  return !references_.IsEmpty();
}
