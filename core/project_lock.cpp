/*
 * Implements the re-entrant reader/writer lock and its scoped guard. A short internal mutex
 * protects the counts and the slots, which name the thread behind each shared hold; waits happen
 * on two condition variables, one for readers and one for writers. Guards go through the global
 * instance and advance the write stamp before they give up an exclusive hold.
 */
#include "core/project_lock.h"

#include <algorithm>

#include "core/change_stamp.h"
#include "core/platform/thread_services.h"

std::atomic<std::uint32_t> ProjectWriteStamp{0};

ProjectLock::ProjectLock() = default;

ProjectLock::~ProjectLock() {
  // Wait for any thread still inside the internal lock before it goes away.
  std::lock_guard<std::mutex> last(internal_);
}

ProjectLock& ProjectLock::Global() noexcept {
  static ProjectLock lock;
  return lock;
}

void ProjectLock::SignalIdleIfFree() {
  // The idle_ test limits the wake-up to the change from held to free.
  if (readers_ == 0 && depth_ == 0 && !idle_) {
    idle_ = true;
    idleChanged_.notify_all();
  }
}

bool ProjectLock::MayTakeShared(std::uint32_t self) const {
  // Only the owner may add shared holds under an exclusive hold; the others wait until depth_ is
  // back at 0.
  if (depth_ != 0) return owner_ == self;
  if (waitingWriters_ == 0) return true;
  // A waiting writer goes first, except against a thread that already holds
  // shared holds: the writer waits for that thread, so it must not wait too.
  return std::find(readerSlots_.begin(), readerSlots_.end(), self) != readerSlots_.end();
}

bool ProjectLock::HeldByCurrentThread() const {
  const std::uint32_t self = CurrentThreadId();
  std::lock_guard<std::mutex> lock(internal_);
  if (depth_ != 0 && owner_ == self) return true;
  return std::find(readerSlots_.begin(), readerSlots_.end(), self) != readerSlots_.end();
}

void ProjectLock::LockShared() {
  const std::uint32_t self = CurrentThreadId();
  std::unique_lock<std::mutex> lock(internal_);
  if (!MayTakeShared(self)) {
    ++waitingReaders_;
    // The predicate runs again under the internal lock after each wake-up, so a writer that got in
    // first sends the reader back to waiting.
    noWriterChanged_.wait(lock, [&] { return MayTakeShared(self); });
    --waitingReaders_;
  }
  if (readers_ == 0) idle_ = false;
  ++readers_;
  // Reusing a freed slot keeps the vector from growing with each hold: with slots 7, 0, 9, thread
  // 5 takes the middle one.
  auto freeSlot = std::find(readerSlots_.begin(), readerSlots_.end(), 0u);
  if (freeSlot != readerSlots_.end()) {
    *freeSlot = self;
  } else {
    readerSlots_.push_back(self);
  }
}

void ProjectLock::ReleaseShared() {
  const std::uint32_t self = CurrentThreadId();
  std::lock_guard<std::mutex> lock(internal_);
  auto slot = std::find(readerSlots_.begin(), readerSlots_.end(), self);
  // A thread without a shared hold changes nothing here, so readers_ cannot drop below the number
  // of occupied slots.
  if (slot == readerSlots_.end()) return;
  *slot = 0;
  --readers_;
  SignalIdleIfFree();
}

void ProjectLock::LockExclusive() {
  const std::uint32_t self = CurrentThreadId();
  std::unique_lock<std::mutex> lock(internal_);
  if (depth_ != 0 && owner_ == self) {
    ++depth_;
    return;
  }
  // Set aside our own shared holds so that we do not wait for ourselves.
  std::uint32_t setAside = 0;
  // For example, thread 7 holds two of the slots 7, 9, 7: readers_ falls from 3 to 1 and setAside
  // becomes 2. Once thread 9 releases, thread 7 owns the lock and the slots read 7, 7, 0 with
  // readers_ back at 2.
  if (readers_ != 0) {
    for (auto& slot : readerSlots_) {
      if (slot == self) {
        slot = 0;
        --readers_;
        ++setAside;
      }
    }
    SignalIdleIfFree();
  }
  if (readers_ != 0 || depth_ != 0) {
    ++waitingWriters_;
    // Another writer may own the lock before this wait ends, so what the caller read under its
    // earlier shared holds may have changed.
    idleChanged_.wait(lock, [&] { return readers_ == 0 && depth_ == 0; });
    --waitingWriters_;
  }
  owner_ = self;
  noWriter_ = false;
  idle_ = false;
  depth_ = 1;
  // Give the shared holds back; no other thread holds any now, so they take
  // the slots from the front.
  if (readerSlots_.size() < setAside) readerSlots_.resize(setAside, 0);
  for (std::uint32_t i = 0; i < setAside; ++i) {
    readerSlots_[readers_] = self;
    ++readers_;
  }
}

void ProjectLock::ReleaseExclusive() {
  std::lock_guard<std::mutex> lock(internal_);
  if (depth_ == 0) return;
  // Only the outermost release frees the lock. Shared holds of the owner survive it, which leaves
  // the thread as an ordinary reader.
  if (--depth_ != 0) return;
  owner_ = 0;
  noWriter_ = true;
  // Readers woken here still wait if a writer is queued, because MayTakeShared checks
  // waitingWriters_.
  noWriterChanged_.notify_all();
  SignalIdleIfFree();
}

bool ProjectLock::TryAcquireExclusiveHold(std::uint32_t self) {
  std::lock_guard<std::mutex> lock(internal_);
  if (depth_ != 0) {
    if (owner_ != self) return false;
    ++depth_;
    return true;
  }
  // The caller's own shared holds do not stand in the way and stay in their slots. With readers_
  // at 2, slots 7, 0, 7 let thread 7 through, while 7, 9 make it fail at the second slot.
  std::uint32_t accounted = 0;
  for (auto slot = readerSlots_.begin(); accounted < readers_ && slot != readerSlots_.end(); ++slot) {
    if (*slot == 0) continue;
    if (*slot != self) return false;
    ++accounted;
  }
  owner_ = self;
  noWriter_ = false;
  idle_ = false;
  depth_ = 1;
  return true;
}

ProjectLock::OwnedGuard ProjectLock::TryLockExclusive() {
  if (!TryAcquireExclusiveHold(CurrentThreadId())) return OwnedGuard();
  // The tag constructor adopts the hold just taken; locking again would raise depth_ to a level
  // that the guard's single release does not undo.
  return OwnedGuard(new ProjectLockGuard(ProjectLockGuard::AlreadyExclusive{}));
}

ProjectLock::Snapshot ProjectLock::Inspect() const {
  std::lock_guard<std::mutex> lock(internal_);
  return Snapshot{owner_, readers_, depth_, noWriter_, idle_, waitingWriters_, waitingReaders_};
}

void ProjectLock::GuardDeleter::operator()(ProjectLockGuard* guard) const noexcept {
  ProjectLockGuard::DeleteOwned(guard);
}

ProjectLockGuard::ProjectLockGuard(Mode mode) {
  if (mode == Mode::Exclusive) {
    AcquireExclusive();
  } else {
    AcquireShared();
  }
}

ProjectLockGuard::~ProjectLockGuard() { Release(); }

void ProjectLockGuard::AcquireShared() {
  Release();
  exclusive_ = false;
  ProjectLock::Global().LockShared();
  held_ = true;
}

void ProjectLockGuard::AcquireExclusive() {
  // The guard has one hold at a time, so going from shared to exclusive here first drops the
  // shared hold, and another writer may get in between.
  Release();
  exclusive_ = true;
  ProjectLock::Global().LockExclusive();
  held_ = true;
}

void ProjectLockGuard::Release() {
  if (!held_) return;
  held_ = false;
  if (exclusive_) {
    // Still under the exclusive hold: a plain read-modify-write is enough.
    ProjectWriteStamp.store(NextChangeStamp(ProjectWriteStamp.load(std::memory_order_relaxed)),
                            std::memory_order_release);
    // The stamp must be stored before this call, while other writers are still kept out.
    ProjectLock::Global().ReleaseExclusive();
  } else {
    ProjectLock::Global().ReleaseShared();
  }
}

void ProjectLockGuard::DeleteOwned(ProjectLockGuard* guard) noexcept {
  if (guard == nullptr) return;
  // This clears held_, so the destructor's own Release does nothing.
  guard->Release();
  delete guard;
}
