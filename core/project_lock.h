#pragma once
// The project lock: one process-wide, re-entrant reader/writer lock that
// guards the whole object model. Writers hold it exclusively, readers shared.
//
// - shared holds nest; the exclusive holder may take it again, exclusively or
//   shared;
// - a thread with shared holds may ask for the exclusive lock: its own shared
//   holds are set aside while it waits and given back once it owns the lock;
// - a thread waiting for the exclusive hold goes before new shared holds, so
//   readers that keep retaking the lock cannot keep a writer out; a thread
//   that already holds shared holds still takes more at once (waiting there
//   would deadlock it against the writer that waits for it);
// - there are no time-outs;
// - TryLockExclusive never waits.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class ProjectLockGuard;

class ProjectLock {
 public:
  struct GuardDeleter {
    void operator()(ProjectLockGuard* guard) const noexcept;
  };
  using OwnedGuard = std::unique_ptr<ProjectLockGuard, GuardDeleter>;

  ProjectLock();
  ~ProjectLock();
  ProjectLock(const ProjectLock&) = delete;
  ProjectLock& operator=(const ProjectLock&) = delete;

  // The global project lock; it lives from static initialisation to exit.
  static ProjectLock& Global() noexcept;

  void LockShared();
  void ReleaseShared();
  void LockExclusive();
  void ReleaseExclusive();

  // Global instance only: the exclusive hold as a heap guard, or an empty
  // pointer when another thread holds the lock in any way. Never waits.
  OwnedGuard TryLockExclusive();

  // True while the calling thread holds the lock, shared or exclusively.
  bool HeldByCurrentThread() const;

  // State for tests and diagnostics; each value is read under the internal lock.
  struct Snapshot {
    std::uint32_t owner = 0;
    std::uint32_t readers = 0;
    std::uint32_t depth = 0;
    bool noWriter = true;  // no thread holds the lock exclusively
    bool idle = true;      // no holds of any kind
    std::uint32_t waitingWriters = 0;
    std::uint32_t waitingReaders = 0;
  };
  Snapshot Inspect() const;

 private:
  bool TryAcquireExclusiveHold(std::uint32_t self);
  void SignalIdleIfFree();  // internal lock held
  bool MayTakeShared(std::uint32_t self) const;  // internal lock held

  mutable std::mutex internal_;
  std::condition_variable noWriterChanged_;  // waiting readers
  std::condition_variable idleChanged_;      // waiting writers
  bool noWriter_ = true;
  bool idle_ = true;
  std::vector<std::uint32_t> readerSlots_;  // one per shared hold, 0 = free
  std::uint32_t owner_ = 0;
  std::uint32_t readers_ = 0;
  std::uint32_t depth_ = 0;
  std::uint32_t waitingWriters_ = 0;  // threads inside LockExclusive's wait
  std::uint32_t waitingReaders_ = 0;  // threads inside LockShared's wait
};

// Advanced to (n + 1) | 1 at every release of an exclusive ProjectLockGuard,
// by the releasing thread while it still holds the lock. A thread that
// compares two readings learns whether some writer held the lock in between.
extern std::atomic<std::uint32_t> ProjectWriteStamp;

// A scoped hold of the global project lock, shared or exclusive.
class ProjectLockGuard {
 public:
  enum class Mode : std::uint8_t { Shared, Exclusive };

  ProjectLockGuard() noexcept = default;
  explicit ProjectLockGuard(Mode mode);
  ~ProjectLockGuard();
  ProjectLockGuard(const ProjectLockGuard&) = delete;
  ProjectLockGuard& operator=(const ProjectLockGuard&) = delete;

  void AcquireShared();
  void AcquireExclusive();
  void Release();

  bool IsExclusive() const noexcept { return exclusive_; }
  bool IsHeld() const noexcept { return held_; }

  // Deleter of an owning guard pointer: releases the hold and frees the guard.
  static void DeleteOwned(ProjectLockGuard* guard) noexcept;

 private:
  friend class ProjectLock;
  struct AlreadyExclusive {};
  explicit ProjectLockGuard(AlreadyExclusive) noexcept : exclusive_(true), held_(true) {}

  bool exclusive_ = false;
  bool held_ = false;
};

// Model operations take the caller's guard as proof that it holds the lock.
using LockToken = ProjectLockGuard;
