#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "core/project_lock.h"

// Four readers keep retaking shared holds, each holding it for a short read,
// while one writer asks for the exclusive hold again and again: how long the
// writer waits tells whether new shared holds keep it out. A reader gives up
// after a fixed time so that a writer that would never get in still ends
// the run; its wait then reads as that time.
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kReaders = 4;
constexpr auto kReadersGiveUpAfter = std::chrono::seconds(2);

// A read of the model that takes a little while.
void ReadSomething(int rounds) {
  volatile unsigned sum = 0;
  for (int i = 0; i < rounds; ++i) sum = sum + static_cast<unsigned>(i);
}

void BM_WriterWaitWhileReadersRetake(benchmark::State& state) {
  const int readRounds = static_cast<int>(state.range(0));
  ProjectLock lock;
  std::atomic<bool> stop{false};
  std::atomic<int> started{0};
  std::vector<std::thread> readers;
  const Clock::time_point giveUp = Clock::now() + kReadersGiveUpAfter;
  for (int r = 0; r < kReaders; ++r) {
    readers.emplace_back([&] {
      ++started;
      while (!stop.load(std::memory_order_relaxed) && Clock::now() < giveUp) {
        lock.LockShared();
        ReadSomething(readRounds);
        lock.ReleaseShared();
      }
    });
  }
  while (started < kReaders) std::this_thread::yield();

  double worst = 0;
  double total = 0;
  std::int64_t writes = 0;
  for (auto _ : state) {
    const Clock::time_point asked = Clock::now();
    lock.LockExclusive();
    const double waited = std::chrono::duration<double, std::micro>(Clock::now() - asked).count();
    lock.ReleaseExclusive();
    worst = std::max(worst, waited);
    total += waited;
    ++writes;
  }
  stop = true;
  for (std::thread& reader : readers) reader.join();
  state.counters["worst_wait_us"] = worst;
  state.counters["mean_wait_us"] = writes != 0 ? total / double(writes) : 0;
}
BENCHMARK(BM_WriterWaitWhileReadersRetake)->Arg(100)->Arg(2000)->Iterations(200)->UseRealTime();

}  // namespace
