/*
 * Exercises a recursive lock with shared and exclusive holds, first on local instances and then on
 * the global one behind ProjectLockGuard. A thread may nest both kinds and may ask for an
 * exclusive hold while it has shared ones; it then waits for the other readers only. Inspect()
 * gives the counts the tests use both for their checks and to wait until another thread is really
 * queued. The write stamp, which advances at exclusive releases, and the non-waiting
 * TryLockExclusive are tested on the global lock.
 */
#include "core/project_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/platform/thread_services.h"

namespace {

ProjectLock& Global() { return ProjectLock::Global(); }

// Runs body on another thread and tells whether it has finished.
class Background {
 public:
  template <class Body>
  explicit Background(Body body) : thread_([this, body] {
      // The body is copied into the thread, but what it captured by reference must live until the
      // join.
      body();
      done_ = true;
    }) {}
  ~Background() {
    // Joins at the end of the block, so a test must release whatever the body waits for before the
    // block closes, or it hangs here.
    if (thread_.joinable()) thread_.join();
  }
  bool Done() const { return done_; }
  // True when the body is still running after a short while: it waits.
  bool StillWaiting() const {
    SleepMilliseconds(50);
    return !done_;
  }
  void Join() { thread_.join(); }

 private:
  // Declared before thread_ so that the flag exists when the thread starts; members are set up in
  // this order.
  std::atomic<bool> done_{false};
  std::thread thread_;
};

TEST(ProjectLock, ExclusiveHolderReentersExclusivelyAndShared) {
  ProjectLock lock;
  lock.LockExclusive();
  lock.LockShared();
  lock.LockExclusive();
  // Depth counts the nested exclusive holds, and the shared hold taken in between is counted apart
  // from it.
  EXPECT_EQ(lock.Inspect().depth, 2u);
  EXPECT_EQ(lock.Inspect().readers, 1u);

  lock.ReleaseExclusive();
  EXPECT_FALSE(lock.Inspect().noWriter) << "an exclusive hold remains";
  // The exclusive holds end before the shared hold that was taken inside them, so releases need
  // not mirror the order of the locks.
  lock.ReleaseExclusive();
  EXPECT_TRUE(lock.Inspect().noWriter);
  EXPECT_FALSE(lock.Inspect().idle) << "the shared hold remains";
  lock.ReleaseShared();
  EXPECT_TRUE(lock.Inspect().idle);
  EXPECT_EQ(lock.Inspect().owner, 0u);
}

TEST(ProjectLock, UpgradeWithoutRivalsKeepsOwnSharedHolds) {
  ProjectLock lock;
  lock.LockShared();
  lock.LockShared();
  // The only reader is this thread itself, so the upgrade gets through at once; waiting for its
  // own two holds would never end.
  lock.LockExclusive();
  ProjectLock::Snapshot held = lock.Inspect();
  EXPECT_EQ(held.owner, CurrentThreadId());
  EXPECT_EQ(held.readers, 2u);

  // Falls back to the two shared holds, which must each be released before the lock is idle.
  lock.ReleaseExclusive();
  EXPECT_TRUE(lock.Inspect().noWriter);
  EXPECT_FALSE(lock.Inspect().idle);
  lock.ReleaseShared();
  EXPECT_FALSE(lock.Inspect().idle);
  lock.ReleaseShared();
  EXPECT_TRUE(lock.Inspect().idle);
}

TEST(ProjectLock, UpgradeWaitsForOtherReadersWhoMayStillNestTheirHolds) {
  ProjectLock lock;
  std::atomic<bool> nestOther{false};
  std::atomic<bool> otherNested{false};
  std::atomic<bool> releaseOther{false};
  std::atomic<bool> otherHolds{false};
  // Holds the lock shared, and on demand a second time, so that the upgrade has a foreign reader
  // to wait for.
  std::thread other([&] {
    lock.LockShared();
    otherHolds = true;
    while (!nestOther) SleepMilliseconds(1);
    // A writer waits for this thread: its further shared hold must not wait.
    lock.LockShared();
    otherNested = true;
    while (!releaseOther) SleepMilliseconds(1);
    lock.ReleaseShared();
    lock.ReleaseShared();
  });
  while (!otherHolds) SleepMilliseconds(1);

  std::atomic<bool> upgradeHolds{false};
  std::atomic<bool> releaseUpgrade{false};
  std::thread upgrader([&] {
    lock.LockShared();
    // Asks for the exclusive hold without giving up the shared one.
    lock.LockExclusive();
    upgradeHolds = true;
    while (!releaseUpgrade) SleepMilliseconds(1);
    lock.ReleaseExclusive();
    lock.ReleaseShared();
  });

  while (lock.Inspect().waitingWriters == 0) SleepMilliseconds(1);
  EXPECT_FALSE(upgradeHolds) << "the upgrade must wait for the other reader";
  // Given only once the upgrade is seen waiting; nested any earlier, the hold would prove nothing
  // about a queued writer.
  nestOther = true;
  while (!otherNested) SleepMilliseconds(1);
  EXPECT_FALSE(upgradeHolds);

  releaseOther = true;
  other.join();
  while (!upgradeHolds) SleepMilliseconds(1);
  // Read while the upgrader still has its exclusive hold; the other thread has ended, so the one
  // reader left is the upgrader.
  EXPECT_EQ(lock.Inspect().readers, 1u) << "the upgrader's own shared hold is back";
  releaseUpgrade = true;
  upgrader.join();
  EXPECT_TRUE(lock.Inspect().idle);
}

// Readers that keep retaking the lock cannot keep a waiting writer out: once
// it waits, a new shared hold waits behind it.
TEST(ProjectLock, AWaitingWriterGoesBeforeNewSharedHolds) {
  ProjectLock lock;
  std::mutex orderMutex;
  std::vector<std::string> order;
  const auto note = [&](const char* what) {
    std::lock_guard<std::mutex> hold(orderMutex);
    order.emplace_back(what);
  };
  std::atomic<bool> readerHolds{false};
  std::atomic<bool> releaseReader{false};
  // Keeps the lock busy so that both the writer and the latecomer find it taken.
  std::thread reader([&] {
    lock.LockShared();
    readerHolds = true;
    while (!releaseReader) SleepMilliseconds(1);
    lock.ReleaseShared();
  });
  while (!readerHolds) SleepMilliseconds(1);
  std::thread writer([&] {
    lock.LockExclusive();
    note("writer");
    lock.ReleaseExclusive();
  });
  while (lock.Inspect().waitingWriters == 0) SleepMilliseconds(1);
  std::atomic<bool> latecomerHolds{false};
  // A fresh thread without any hold: only such a reader queues behind the writer, while one that
  // already holds the lock may nest.
  std::thread latecomer([&] {
    lock.LockShared();
    latecomerHolds = true;
    note("latecomer");
    lock.ReleaseShared();
  });
  // The latecomer either got in at once (past the waiting writer) or waits.
  while (!latecomerHolds && lock.Inspect().waitingReaders == 0) SleepMilliseconds(1);
  // Let go only now, with the queue settled, so the order noted comes from the lock and not from
  // which thread started first.
  releaseReader = true;
  reader.join();
  writer.join();
  latecomer.join();
  EXPECT_EQ(order, (std::vector<std::string>{"writer", "latecomer"}));
  EXPECT_TRUE(lock.Inspect().idle);
  EXPECT_EQ(lock.Inspect().waitingReaders, 0u);
  EXPECT_EQ(lock.Inspect().waitingWriters, 0u);
}

TEST(ProjectLock, ReaderWaitsForWriterAndWriterForReader) {
  ProjectLock lock;
  lock.LockExclusive();
  {
    Background reader([&] {
      lock.LockShared();
      lock.ReleaseShared();
    });
    EXPECT_TRUE(reader.StillWaiting());
    // Inside the block on purpose, since the reader is joined when the block ends.
    lock.ReleaseExclusive();
  }
  lock.LockShared();
  {
    Background writer([&] {
      lock.LockExclusive();
      lock.ReleaseExclusive();
    });
    EXPECT_TRUE(writer.StillWaiting());
    lock.ReleaseShared();
  }
  EXPECT_TRUE(lock.Inspect().idle);
}

TEST(ProjectLock, TwoUpgradingReadersDoNotDeadlock) {
  ProjectLock lock;
  std::atomic<int> ready{0};
  std::atomic<int> upgrades{0};
  auto body = [&] {
    lock.LockShared();
    // Both threads must have their shared hold before either upgrades; otherwise they could run
    // one after the other and never meet.
    ++ready;
    while (ready < 2) SleepMilliseconds(1);
    // Each asks while the other still has its shared hold. If both insisted on the other's release
    // first, neither could go on, so the lock has to let one pass.
    lock.LockExclusive();
    ++upgrades;
    lock.ReleaseExclusive();
    lock.ReleaseShared();
  };
  std::thread a(body);
  std::thread b(body);
  a.join();
  b.join();
  EXPECT_EQ(upgrades, 2);
  EXPECT_TRUE(lock.Inspect().idle);
}

TEST(ProjectLock, ReleasingASharedHoldNotHeldChangesNothing) {
  ProjectLock lock;
  lock.ReleaseShared();
  EXPECT_TRUE(lock.Inspect().idle);
  // The thread ends without releasing, so its hold stays behind in this local lock.
  std::thread other([&] { lock.LockShared(); });
  other.join();  // the other thread keeps its hold
  // This thread holds nothing, so the call must not take away the other thread's hold: readers
  // stays at 1.
  lock.ReleaseShared();
  EXPECT_EQ(lock.Inspect().readers, 1u);
  EXPECT_FALSE(lock.Inspect().idle);
}

TEST(ProjectLock, FreedReaderSlotsAreReused) {
  ProjectLock lock;
  // A hundred finished holds must leave nothing behind that would disturb the two nested ones
  // counted below.
  for (int i = 0; i < 100; ++i) {
    lock.LockShared();
    lock.ReleaseShared();
  }
  lock.LockShared();
  lock.LockShared();
  EXPECT_EQ(lock.Inspect().readers, 2u);
  lock.ReleaseShared();
  lock.ReleaseShared();
  EXPECT_TRUE(lock.Inspect().idle);
}

// TryLockExclusive works on the global lock only.
TEST(ProjectLockTry, SucceedsWhenFreeForOwnReadersAndForTheExclusiveHolder) {
  {
    auto guard = Global().TryLockExclusive();
    ASSERT_TRUE(guard);
    EXPECT_TRUE(guard->IsExclusive());
    // The thread that already has the exclusive hold gets in again, one level deeper, rather than
    // being refused.
    auto nested = Global().TryLockExclusive();
    ASSERT_TRUE(nested);
    EXPECT_EQ(Global().Inspect().depth, 2u);
  }
  EXPECT_TRUE(Global().Inspect().idle);

  // Two holds of this same thread, which the attempt below must treat as its own and not as
  // rivals.
  ProjectLockGuard shared(ProjectLockGuard::Mode::Shared);
  ProjectLockGuard sharedAgain(ProjectLockGuard::Mode::Shared);
  {
    auto guard = Global().TryLockExclusive();
    ASSERT_TRUE(guard);
    EXPECT_EQ(Global().Inspect().readers, 2u) << "own shared holds stay";
  }
  EXPECT_TRUE(Global().Inspect().noWriter);
}

TEST(ProjectLockTry, FailsAtOnceWhileAnotherThreadHoldsTheLock) {
  // One foreign reader is enough to refuse the attempt, just as a foreign writer is.
  for (auto mode : {ProjectLockGuard::Mode::Shared, ProjectLockGuard::Mode::Exclusive}) {
    std::atomic<bool> holding{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
      ProjectLockGuard guard(mode);
      holding = true;
      while (!release) SleepMilliseconds(1);
    });
    while (!holding) SleepMilliseconds(1);
    // Taken while the holder is known to be inside and staying there, so a difference afterwards
    // could only come from the attempt.
    const std::uint32_t stamp = ProjectWriteStamp;
    const ProjectLock::Snapshot before = Global().Inspect();
    EXPECT_FALSE(Global().TryLockExclusive());
    const ProjectLock::Snapshot after = Global().Inspect();
    EXPECT_EQ(after.owner, before.owner) << "the failed attempt leaves nothing behind";
    EXPECT_EQ(after.depth, before.depth);
    EXPECT_EQ(after.readers, before.readers);
    EXPECT_EQ(ProjectWriteStamp, stamp);
    release = true;
    holder.join();
  }
  EXPECT_TRUE(Global().Inspect().idle);
}

TEST(ProjectWriteStampTest, AdvancesAtEveryExclusiveReleaseOnly) {
  // Global state that earlier tests may have advanced, so it is set to a known start.
  ProjectWriteStamp = 0;
  {
    ProjectLockGuard exclusive(ProjectLockGuard::Mode::Exclusive);
  }
  EXPECT_EQ(ProjectWriteStamp, 1u);
  {
    ProjectLockGuard outer(ProjectLockGuard::Mode::Exclusive);
    ProjectLockGuard nested(ProjectLockGuard::Mode::Exclusive);
  }
  // Three releases so far: the stamp goes 1, 3, 5, and the shared hold that follows leaves it
  // alone.
  EXPECT_EQ(ProjectWriteStamp, 5u) << "the nested release counts too: 2k - 1 after k releases";
  {
    ProjectLockGuard shared(ProjectLockGuard::Mode::Shared);
  }
  EXPECT_EQ(ProjectWriteStamp, 5u);
  { auto owned = Global().TryLockExclusive(); }
  EXPECT_EQ(ProjectWriteStamp, 7u);

  // The largest value is odd, so the next one wraps round to 1 and passes over 0.
  ProjectWriteStamp = 0xFFFFFFFFu;
  {
    ProjectLockGuard exclusive(ProjectLockGuard::Mode::Exclusive);
  }
  EXPECT_EQ(ProjectWriteStamp, 1u);
}

TEST(ProjectLockGuardTest, DeleteOwnedIgnoresAnEmptyPointerAndGuardsReleaseOnce) {
  ProjectLockGuard::DeleteOwned(nullptr);
  // Built without a mode, a guard holds nothing until it is told to acquire.
  ProjectLockGuard guard;
  EXPECT_FALSE(guard.IsHeld());
  guard.AcquireExclusive();
  guard.Release();
  // The guard remembers that it has let go, so this call, like its destructor later, does not
  // release again.
  guard.Release();
  EXPECT_TRUE(Global().Inspect().idle);
}

// Readers and writers of all kinds hammer the lock; a writer must always be
// alone, and readers see the shared data only in a consistent state.
TEST(ProjectLockStress, ManyThreadsKeepTheInvariants) {
  ProjectLock lock;
  // Plain integers on purpose: the lock under test is all that keeps the threads apart here.
  long long first = 0;
  long long second = 0;  // equal to first whenever no writer is inside
  std::atomic<int> writersInside{0};
  std::atomic<int> failures{0};
  constexpr int kThreads = 6;
  constexpr int kRounds = 3000;

  auto write = [&] {
    // fetch_add returns the count before the addition, so anything but 0 means another writer is
    // inside.
    if (writersInside.fetch_add(1) != 0) ++failures;
    ++first;
    ++second;
    writersInside.fetch_sub(1);
  };
  auto read = [&] {
    // A reader let in between the two increments of a writer would find first one ahead.
    if (first != second) ++failures;
  };

  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop goes on changing it while the threads start.
    threads.emplace_back([&, t] {
      // A fixed seed for each thread gives every run the same choices; only the timing differs.
      std::mt19937 random(static_cast<unsigned>(t) * 7919u + 1u);
      for (int round = 0; round < kRounds; ++round) {
        switch (random() % 4) {
          case 0:
            lock.LockShared();
            read();
            lock.LockShared();
            read();
            lock.ReleaseShared();
            lock.ReleaseShared();
            break;
          // An exclusive hold with a shared and a second exclusive one nested inside.
          case 1:
            lock.LockExclusive();
            write();
            lock.LockShared();
            lock.LockExclusive();
            write();
            lock.ReleaseExclusive();
            lock.ReleaseShared();
            lock.ReleaseExclusive();
            break;
          // The remaining two of the four values, so about half the rounds upgrade from shared to
          // exclusive, the path where the threads compete hardest.
          default:
            lock.LockShared();
            read();
            lock.LockExclusive();
            write();
            lock.ReleaseExclusive();
            // The shared hold outlasts the exclusive one, so reading is still allowed after the
            // step down.
            read();
            lock.ReleaseShared();
            break;
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures, 0);
  // Equal totals show that no increment was lost between the threads.
  EXPECT_EQ(first, second);
  EXPECT_TRUE(lock.Inspect().idle);
  EXPECT_TRUE(lock.Inspect().noWriter);
}

}  // namespace

TEST(ProjectLock, OnlyTheHoldingThreadIsToldItHoldsTheLock) {
  EXPECT_FALSE(Global().HeldByCurrentThread());
  for (auto mode : {ProjectLockGuard::Mode::Shared, ProjectLockGuard::Mode::Exclusive}) {
    ProjectLockGuard guard(mode);
    EXPECT_TRUE(Global().HeldByCurrentThread());
    // Starts as true, so the check fails unless the other thread really stored a false.
    bool elsewhere = true;
    std::thread other([&] { elsewhere = Global().HeldByCurrentThread(); });
    other.join();
    EXPECT_FALSE(elsewhere);
  }
  // Both guards are gone by now, and with them the thread's claim to the lock.
  EXPECT_FALSE(Global().HeldByCurrentThread());
}
