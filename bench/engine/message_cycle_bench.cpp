// One producer cycle of engine messages at 10^4 messages: allocate from the
// pool and post to a node's inbox, withdraw the later half, drain the inbox
// on the consumer side (freeing the withdrawn) and hand the rest back as a
// node does once it has applied them. Reports the time per message of each
// step and the allocations of the steady state (goal: none).

#include <chrono>

#include "bench/engine/bench_nodes.h"
#include "engine/messages/engine_message_pool.h"

namespace {

constexpr std::int32_t kMessagesPerCycle = 10000;

void MessageCycle(benchmark::State& state) {
  EngineMessagePool pool;
  StreamBuffer node(kFloat32, kLayoutStereo);
  node.EnsureMessageQueue();
  int owner = 0;
  std::int64_t time = 0;
  const auto cycle = [&](double* seconds) {
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    for (std::int32_t i = 0; i < kMessagesPerCycle; ++i) {
      EngineMessage* m = pool.Allocate();
      m->kind = kMessageMidi;
      m->sampleTime = time + i;
      m->payload.midi = MidiMessageBytes{0xB0, std::uint8_t(i & 0x7F), 64, 0};
      node.Post(m, &owner);
    }
    const auto t1 = Clock::now();
    pool.WithdrawFrom(&owner, time + kMessagesPerCycle / 2, false, true);
    const auto t2 = Clock::now();
    node.Queue()->Drain();
    const auto t3 = Clock::now();
    EngineMessageList& events = node.Queue()->Events();
    while (EngineMessage* m = events.First()) FreeEngineMessage(m);
    const auto t4 = Clock::now();
    time += kMessagesPerCycle;
    seconds[0] += std::chrono::duration<double>(t1 - t0).count();
    seconds[1] += std::chrono::duration<double>(t2 - t1).count();
    seconds[2] += std::chrono::duration<double>(t3 - t2).count();
    seconds[3] += std::chrono::duration<double>(t4 - t3).count();
  };
  double warmUp[4] = {};
  cycle(warmUp);  // grows the pool to its steady size
  double seconds[4] = {};
  SteadyStateAllocations allocations;
  for (auto _ : state) allocations.Run([&] { cycle(seconds); });
  allocations.Report(state);
  const double perMessage = 1e9 / (double(state.iterations()) * kMessagesPerCycle);
  state.counters["allocate_post_ns"] = seconds[0] * perMessage;
  state.counters["withdraw_ns"] = seconds[1] * perMessage;
  state.counters["drain_ns"] = seconds[2] * perMessage;
  state.counters["free_ns"] = seconds[3] * perMessage;
  state.counters["chunks"] = double(pool.ChunkCount());
  state.SetItemsProcessed(std::int64_t(state.iterations()) * kMessagesPerCycle);
}
BENCHMARK(MessageCycle)->Unit(benchmark::kMicrosecond);

}  // namespace
