#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "devices/hosting/output_event_queue.h"
#include "devices/hosting/parameter_change_queue.h"

namespace {

TEST(ParameterChangeQueue, AFullRingDropsTheOldestSoTheNewest256Remain) {
  auto queue = std::make_unique<ParameterChangeQueue>();
  for (int i = 0; i < 300; ++i) {
    ParameterChange change;
    change.index = i;
    queue->PushDroppingOldest(change);
  }
  ParameterChange change;
  for (int expected = 300 - 256; expected < 300; ++expected) {
    ASSERT_TRUE(queue->Pop(change));
    EXPECT_EQ(change.index, expected);
  }
  EXPECT_FALSE(queue->Pop(change));
}

TEST(ParameterChangeQueue, ManyProducersLoseNothingWhileTheRingHasRoom) {
  auto queue = std::make_unique<ParameterChangeQueue>();
  constexpr int kProducers = 4;
  constexpr int kEach = 50;
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p)
    producers.emplace_back([&, p] {
      for (int i = 0; i < kEach; ++i) {
        ParameterChange change;
        change.index = p * 1000 + i;
        ASSERT_TRUE(queue->TryPush(change));
      }
    });
  for (auto& t : producers) t.join();
  std::vector<int> next(kProducers, 0);
  ParameterChange change;
  int popped = 0;
  while (queue->Pop(change)) {
    const int p = change.index / 1000;
    EXPECT_EQ(change.index % 1000, next[p]++) << "per-producer order";
    ++popped;
  }
  EXPECT_EQ(popped, kProducers * kEach);
}

OutputEvent EventNumber(std::int64_t n) {
  OutputEvent event;
  event.time = n;
  event.status = std::uint8_t(0x90 | (n & 0x0F));
  event.data1 = std::uint8_t(n & 0x7F);
  event.data2 = std::uint8_t((n >> 7) & 0x7F);
  return event;
}

bool IsWhole(const OutputEvent& event) {
  const OutputEvent expected = EventNumber(event.time);
  return event.status == expected.status && event.data1 == expected.data1 && event.data2 == expected.data2;
}

TEST(OutputEventQueue, OverflowKeepsTheNewestCellsInOrder) {
  auto queue = std::make_unique<OutputEventQueue>();
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(queue->Push(EventNumber(i)));
  OutputEvent event;
  for (int expected = 300 - 256; expected < 300; ++expected) {
    ASSERT_TRUE(queue->Pop(event));
    EXPECT_EQ(event.time, expected);
  }
  EXPECT_FALSE(queue->Pop(event));
}

// The consumer reads while the producer laps it: every event read is whole,
// none twice, and they come in the order they were sent.
TEST(OutputEventQueue, AConsumerLappedByTheProducerReadsNoTornOrRepeatedEvents) {
  auto queue = std::make_unique<OutputEventQueue>();
  constexpr std::int64_t kEvents = 200000;
  std::atomic<bool> done{false};
  std::thread producer([&] {
    for (std::int64_t i = 0; i < kEvents; ++i) queue->Push(EventNumber(i));
    done.store(true);
  });
  std::int64_t last = -1;
  std::int64_t read = 0;
  OutputEvent event;
  for (;;) {
    const bool finished = done.load();
    while (queue->Pop(event)) {
      ASSERT_TRUE(IsWhole(event)) << event.time;
      ASSERT_GT(event.time, last);
      last = event.time;
      ++read;
    }
    if (finished) break;
  }
  producer.join();
  EXPECT_EQ(last, kEvents - 1);
  EXPECT_GT(read, 0);
}

// Plug-ins may send from more than one thread; the queue takes one writer
// at a time and never mixes two events in a cell.
TEST(OutputEventQueue, ConcurrentSendersNeverCorruptEvents) {
  auto queue = std::make_unique<OutputEventQueue>();
  constexpr int kSenders = 3;
  constexpr int kEach = 200000;
  std::atomic<int> running{kSenders};
  std::vector<std::thread> senders;
  for (int s = 0; s < kSenders; ++s)
    senders.emplace_back([&, s] {
      for (int i = 0; i < kEach; ++i) queue->Push(EventNumber(std::int64_t(s) * 1000000 + i));
      running.fetch_sub(1);
    });
  std::int64_t last[kSenders] = {-1, -1, -1};
  OutputEvent event;
  std::int64_t popped = 0;
  for (;;) {
    const bool finished = running.load() == 0;
    while (queue->Pop(event)) {
      ASSERT_TRUE(IsWhole(event)) << event.time;
      const auto sender = static_cast<int>(event.time / 1000000);
      ASSERT_LT(sender, kSenders);
      ASSERT_GT(event.time, last[sender]) << "an event read twice or out of order";
      last[sender] = event.time;
      ++popped;
    }
    if (finished) break;
  }
  for (auto& t : senders) t.join();
  EXPECT_GT(popped, 0);
}

}  // namespace
