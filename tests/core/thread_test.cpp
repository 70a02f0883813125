#include "core/threads/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

#include "core/threads/callback_thread.h"
#include "tests/support/recording_signal.h"
#include "tests/support/wait_until.h"

namespace {

using tarvik_test::WaitUntil;

// A thread whose body is given by the test.
class TestThread : public Thread {
 public:
  explicit TestThread(std::function<void(Thread&)> body) : body_(std::move(body)) {}
  ~TestThread() override { Stop(); }

 protected:
  void Run() override { body_(*this); }

 private:
  std::function<void(Thread&)> body_;
};

// Loops on Wait until stopped, counting wakes by its work event.
void WaitLoop(Thread& thread, Event& work, std::atomic<int>& wakes) {
  while (thread.Wait(&work, Event::kInfinite) != &thread.StopEvent()) wakes.fetch_add(1);
}

TEST(Thread, StartsOnceStopsFromOutsideAndStartsAgain) {
  Event work(Event::ResetMode::Auto);
  std::atomic<int> wakes{0};
  TestThread thread([&](Thread& self) { WaitLoop(self, work, wakes); });
  ASSERT_TRUE(thread.Start());
  EXPECT_FALSE(thread.Start()) << "a thread exists already";
  work.Set();
  ASSERT_TRUE(WaitUntil([&] { return wakes.load() == 1; }));
  EXPECT_TRUE(WaitUntil([&] { return thread.IsRunning(); }));

  thread.Stop();
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_EQ(thread.ThreadId(), 0u);

  ASSERT_TRUE(thread.Start());
  work.Set();
  EXPECT_TRUE(WaitUntil([&] { return wakes.load() == 2; })) << "the stop request was cleared by Start";
  thread.Stop();
}

TEST(Thread, WaitReportsTheObjectTheStopEventOrATimeOut) {
  Event work(Event::ResetMode::Manual);
  TestThread thread([](Thread&) {});
  EXPECT_EQ(thread.Wait(&work, 0), nullptr);
  EXPECT_EQ(thread.Wait(nullptr, 1), nullptr);
  work.Set();
  EXPECT_EQ(thread.Wait(&work, Event::kInfinite), &work);

  thread.Stop();  // no thread: only the request
  EXPECT_EQ(thread.Wait(&work, Event::kInfinite), &thread.StopEvent()) << "stop wins at once";
  EXPECT_EQ(thread.Wait(nullptr, Event::kInfinite), &thread.StopEvent());
}

TEST(Thread, StopFromInsideOnlySignalsAndTheOwnerJoinsLater) {
  std::atomic<bool> sawStopAtOnce{false};
  std::atomic<bool> finished{false};
  TestThread thread([&](Thread& self) {
    self.Stop();  // must not wait for itself
    sawStopAtOnce = self.Wait(nullptr, Event::kInfinite) == &self.StopEvent();
    finished = true;
  });
  ASSERT_TRUE(thread.Start());
  ASSERT_TRUE(WaitUntil([&] { return finished.load(); }));
  EXPECT_TRUE(sawStopAtOnce.load());
  EXPECT_TRUE(WaitUntil([&] { return !thread.IsRunning(); }));
  EXPECT_FALSE(thread.Start()) << "not joined yet";
  thread.Stop();
  EXPECT_TRUE(thread.Start());
}

TEST(Thread, DestructorStopsAndJoinsARunningThread) {
  Event work(Event::ResetMode::Auto);
  std::atomic<int> wakes{0};
  auto thread = std::make_unique<TestThread>([&](Thread& self) { WaitLoop(self, work, wakes); });
  ASSERT_TRUE(thread->Start());
  ASSERT_TRUE(WaitUntil([&] { return thread->IsRunning(); }));
  thread.reset();
  EXPECT_EQ(wakes.load(), 0);
}

class CallbackThreads : public tarvik_test::SignalTest {};

TEST_F(CallbackThreads, RunsTheFunctionThenPostsCompletion) {
  struct Work {
    std::atomic<int> calls{0};
    Thread* thread = nullptr;
    static void Run(void* user, Thread& thread) {
      auto* work = static_cast<Work*>(user);
      work->thread = &thread;
      work->calls.fetch_add(1);
    }
  } work;
  tarvik_test::RecordingSignal done(log, "done");
  CallbackThread thread(&Work::Run, &work, std::make_unique<Signal>());
  done.ConnectTo(*thread.Completion());
  ASSERT_TRUE(thread.Start());
  ASSERT_TRUE(WaitUntil([&] { return done.IsQueued(); }));
  EXPECT_EQ(work.calls.load(), 1);
  EXPECT_EQ(work.thread, &thread);
  EXPECT_EQ(Deliver(), (std::vector<std::string>{"done"}));
  EXPECT_EQ(done.lastThread, std::this_thread::get_id()) << "delivered by the idle step";

  CallbackThread silent(&Work::Run, &work);  // no completion signal
  EXPECT_EQ(silent.Completion(), nullptr);
  ASSERT_TRUE(silent.Start());
  silent.Stop();
  EXPECT_EQ(work.calls.load(), 2);
}

}  // namespace
