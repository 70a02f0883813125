/*
 * Times a shared hold, an exclusive hold and an exclusive try of the project lock, each taken and
 * dropped on a single thread.
 */
#include <benchmark/benchmark.h>

#include "core/project_lock.h"

// The lock is taken around every model access; these are its uncontended costs.
static void BM_SharedHold(benchmark::State& state) {
  for (auto _ : state) {
    // The guard lives for one iteration, so the figure covers both taking and releasing the lock.
    ProjectLockGuard guard(ProjectLockGuard::Mode::Shared);
    benchmark::DoNotOptimize(&guard);
  }
}
BENCHMARK(BM_SharedHold);

static void BM_ExclusiveHold(benchmark::State& state) {
  for (auto _ : state) {
    ProjectLockGuard guard(ProjectLockGuard::Mode::Exclusive);
    benchmark::DoNotOptimize(&guard);
  }
}
BENCHMARK(BM_ExclusiveHold);

static void BM_TryLockExclusive(benchmark::State& state) {
  for (auto _ : state) {
    auto guard = ProjectLock::Global().TryLockExclusive();
    benchmark::DoNotOptimize(guard.get());
  }
}
BENCHMARK(BM_TryLockExclusive);
