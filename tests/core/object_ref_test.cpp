/*
 * Checks the two-way link between a RefTarget and the ObjectRefs that point to it: whichever side
 * goes first, the other must not be left with a stale link. A target that is destroyed or told to
 * release its references empties them and notifies the signals given to Set; a reference that goes
 * away just unlinks itself. References built with true also add to the target's count. Posted
 * signals reach the log when Deliver() runs.
 */
#include "core/refs/object_ref.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/recording_signal.h"

namespace {

using tarvik_test::RecordingSignal;
using Names = std::vector<std::string>;

class ObjectRefs : public tarvik_test::SignalTest {};

TEST_F(ObjectRefs, DestroyedTargetEmptiesItsReferencesAndPostsNewestFirst) {
  RecordingSignal first(log, "first"), third(log, "third");
  ObjectRef a, b, c(true);
  auto target = std::make_unique<RefTarget>();
  a.Set(target.get(), &first);
  b.Set(target.get());  // no notification
  c.Set(target.get(), &third);
  // Three references are linked, but c alone was built as a counted one.
  EXPECT_EQ(target->CountedRefs(), 1u);

  target.reset();
  EXPECT_EQ(a.Get(), nullptr);
  EXPECT_EQ(b.Get(), nullptr);
  EXPECT_EQ(c.Get(), nullptr);
  // The order is the reverse of the Set calls; b has no signal and so leaves no entry between the
  // two.
  EXPECT_EQ(Deliver(), (Names{"third", "first"}));
}

TEST_F(ObjectRefs, ImmediateNotificationSeesTheReferenceAlreadyEmpty) {
  struct Watcher : Signal {
    ObjectRef ref;
    bool sawEmpty = false;
    void Notify() override { sawEmpty = ref.Get() == nullptr; }
  } watcher;
  // An immediate signal runs during the target's destruction, so Notify can look at the reference
  // at that very moment instead of after a later delivery.
  watcher.SetPriority(Signal::kImmediate);
  {
    RefTarget target;
    watcher.ref.Set(&target, &watcher);
  }
  EXPECT_TRUE(watcher.sawEmpty);
}

TEST_F(ObjectRefs, CountedReferenceMovesItsCount) {
  RefTarget a, b;
  ObjectRef counted(true), plain;
  counted.Set(&a);
  plain.Set(&a);
  EXPECT_EQ(a.CountedRefs(), 1u);

  counted.Set(&a);  // the same target: one link, same count
  EXPECT_EQ(a.CountedRefs(), 1u);

  // Setting another target takes the count along: a drops from 1 to 0 and b rises from 0 to 1.
  counted.Set(&b);
  plain.Set(&b);
  EXPECT_EQ(a.CountedRefs(), 0u);
  EXPECT_EQ(b.CountedRefs(), 1u);
  EXPECT_FALSE(a.HasRefs());

  counted.Set(nullptr);
  EXPECT_EQ(b.CountedRefs(), 0u);
  EXPECT_EQ(counted.Get(), nullptr);
  EXPECT_TRUE(b.HasRefs());  // the plain reference
  plain.Reset();
  plain.Reset();  // resetting an empty reference does nothing
  EXPECT_FALSE(b.HasRefs());
}

TEST_F(ObjectRefs, DestroyedReferenceLeavesItsTarget) {
  RecordingSignal notified(log, "notified");
  RefTarget target;
  {
    ObjectRef counted(true);
    counted.Set(&target, &notified);
    EXPECT_EQ(target.CountedRefs(), 1u);
  }
  EXPECT_EQ(target.CountedRefs(), 0u);
  EXPECT_FALSE(target.HasRefs());
  // The reference has unlinked itself together with its signal, so there is nobody left to notify
  // and the log stays empty.
  target.ReleaseRefs();
  EXPECT_EQ(Deliver(), Names{});
}

TEST_F(ObjectRefs, ReleaseRefsKeepsTheTargetUsable) {
  RecordingSignal notified(log, "n");
  RefTarget target;
  ObjectRef ref(true);
  ref.Set(&target, &notified);
  target.ReleaseRefs();
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(target.CountedRefs(), 0u);
  // Links the emptied reference again under a guard that was built without a mode. The single "n"
  // below comes from the earlier ReleaseRefs.
  ref.SetTarget(ProjectLockGuard(), &target);
  EXPECT_EQ(ref.Get(), &target);
  EXPECT_EQ(Deliver(), (Names{"n"}));
}

TEST_F(ObjectRefs, ReferencesSetAndReleasedFromManyThreads) {
  constexpr int kThreads = 4;
  RefTarget shared;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 500; ++i) {
        // Declared before the references, so it is destroyed after them: they unlink from living
        // targets.
        RefTarget own;
        ObjectRef toShared(true), toOwn(true);
        toShared.Set(&shared);
        toOwn.Set(&own);
        // Moves a counted link from a private target to the shared one while other threads change
        // the shared target's links; a lost update would show in the final count.
        toOwn.Set(&shared);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(shared.CountedRefs(), 0u);
  EXPECT_FALSE(shared.HasRefs());
}

}  // namespace
