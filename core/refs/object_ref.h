#pragma once
// Watched references: pointers that clear themselves when their target dies.
//
// An ObjectRef links itself into a list kept by its RefTarget. When the
// target is destroyed (or calls ReleaseRefs) every reference to it becomes
// empty and each reference's notification signal is posted, so the holder
// learns of the loss through ordinary signal delivery. The reference is
// already empty when its signal is posted. A counted reference adds one to
// its target's count of counted references while it points there.
//
// One process-wide reference lock serialises every change of every target's
// list and count; it is not held while a notification is posted. Get takes
// no lock: holders of references to model objects read them under the
// project lock.

#include <atomic>
#include <cstdint>

#include "core/lists/intrusive_list.h"
#include "core/project_lock.h"

class RefTarget;
class Signal;
struct ObjectRefTag;

class ObjectRef : public ListNode<ObjectRefTag> {
 public:
  explicit ObjectRef(bool counted = false) noexcept : counted_(counted) {}
  ~ObjectRef() { Reset(); }
  ObjectRef(const ObjectRef&) = delete;
  ObjectRef& operator=(const ObjectRef&) = delete;

  // Points the reference at `target` (null empties it); `notification` is
  // posted when the target is destroyed.
  void Set(RefTarget* target, Signal* notification = nullptr) noexcept;
  // Set without a notification; the token shows that the caller holds the
  // project lock.
  void SetTarget(const LockToken& token, RefTarget* target) noexcept { Set(target, nullptr); }

  RefTarget* Get() const noexcept { return target_.load(std::memory_order_acquire); }
  void Reset() noexcept;

  bool IsCounted() const noexcept { return counted_; }

 private:
  friend class RefTarget;

  std::atomic<RefTarget*> target_{nullptr};
  Signal* notification_ = nullptr;
  const bool counted_;
};

// The base of every object that watched references may point at.
class RefTarget {
 public:
  RefTarget() noexcept = default;
  virtual ~RefTarget();
  // A copy is a new target: no reference points at it.
  RefTarget(const RefTarget&) noexcept {}
  RefTarget& operator=(const RefTarget&) noexcept { return *this; }

  // Clears every reference pointing here, the most recently attached first,
  // and posts their notification signals in that order.
  void ReleaseRefs();

  std::uint32_t CountedRefs() const noexcept;
  bool HasRefs() const noexcept;

 private:
  friend class ObjectRef;

  IntrusiveList<ObjectRef, ObjectRefTag> references_;
  std::uint32_t countedRefs_ = 0;
};
