#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/signals/connection.h"
#include "core/signals/signal.h"
#include "core/signals/signal_queue.h"

namespace {

class CountingSignal : public Signal {
 public:
  void Notify() override { ++deliveries; }
  long deliveries = 0;
};

}  // namespace

// One emit and one idle step with N listeners: the cost per listener of
// queueing and delivering.
static void BM_EmitAndDeliver(benchmark::State& state) {
  Signal source;
  std::vector<std::unique_ptr<CountingSignal>> listeners;
  for (int i = 0; i < state.range(0); ++i) {
    listeners.push_back(std::make_unique<CountingSignal>());
    listeners.back()->ConnectTo(source);
  }
  for (auto _ : state) {
    source.Emit();
    SignalQueue::DeliverPending();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EmitAndDeliver)->Arg(1)->Arg(16)->Arg(1000);

// A storm: many emits before one idle step; listeners already queued are
// skipped.
static void BM_EmitStormThenDeliver(benchmark::State& state) {
  Signal source;
  std::vector<std::unique_ptr<CountingSignal>> listeners;
  for (int i = 0; i < 1000; ++i) {
    listeners.push_back(std::make_unique<CountingSignal>());
    listeners.back()->ConnectTo(source);
  }
  for (auto _ : state) {
    for (int i = 0; i < state.range(0); ++i) source.Emit();
    SignalQueue::DeliverPending();
  }
}
BENCHMARK(BM_EmitStormThenDeliver)->Arg(100);

// The idle step on an empty queue: a flag read, no lock.
static void BM_DeliverPendingEmpty(benchmark::State& state) {
  SignalQueue::DeliverPending();
  for (auto _ : state) SignalQueue::DeliverPending();
}
BENCHMARK(BM_DeliverPendingEmpty);

// Connect and disconnect in steady state reuse pooled records.
static void BM_ConnectDisconnect(benchmark::State& state) {
  Signal source;
  Signal listener;
  listener.ConnectTo(source);
  listener.DisconnectFrom(source);
  const std::size_t allocated = Connection::RecordsAllocated();
  for (auto _ : state) {
    listener.ConnectTo(source);
    listener.DisconnectFrom(source);
  }
  if (Connection::RecordsAllocated() != allocated) state.SkipWithError("connection records were allocated");
}
BENCHMARK(BM_ConnectDisconnect);
