/*
 * Drives a queue from one thread to check how a drain sorts posted messages into an automation
 * list and an event list, and from four producer threads to check that none is lost. Posts only
 * push; ordering, replacing and freeing show after Drain, so the checks follow it.
 */
#include "engine/messages/mpsc_queue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/messages/engine_message_pool.h"

namespace {

struct QueueFixture : ::testing::Test {
  // Declared before the queue so that it is destroyed after it; the queue's records live in the
  // pool's chunks.
  EngineMessagePool pool;
  MpscQueue queue;

  EngineMessage* Post(std::uint8_t kind, std::int64_t time, double value = 0.0, std::int32_t parameter = 0) {
    EngineMessage* m = pool.Allocate();
    m->kind = kind;
    m->sampleTime = time;
    m->parameterIndex = parameter;
    if (kind == kMessageMidi) {
      m->payload.midi.status = 0x90;
      // For MIDI the value becomes a data byte that tells the messages apart in the order check.
      m->payload.midi.data1 = static_cast<std::uint8_t>(value);
    } else {
      m->payload.value = value;
    }
    m->id.store(NextEngineMessageId());
    m->state.store(kMessagePosted, std::memory_order_release);
    queue.Push(m);
    return m;
  }

  static std::vector<std::int64_t> Times(EngineMessageList& list) {
    std::vector<std::int64_t> times;
    for (EngineMessage* m = list.First(); m != nullptr; m = list.Next(m)) times.push_back(m->sampleTime);
    return times;
  }
};

TEST_F(QueueFixture, NewerAutomationSupersedesSameKindAtOrAfterItsTime) {
  Post(kMessageLevel, 10);
  EngineMessage* late = Post(kMessageLevel, 30);
  Post(kMessagePan, 40);
  // Replaces the level at 30, which is later, but not the one at 10, nor the pan at 40, which is
  // another kind.
  Post(kMessageLevel, 20);
  queue.Drain();
  EXPECT_EQ(Times(queue.Automation()), (std::vector<std::int64_t>{10, 20, 40}));
  EXPECT_EQ(late->state.load(), kMessageFree);

  Post(kMessageLevel, 20, 0.5);  // equal time replaces
  queue.Drain();
  EXPECT_EQ(Times(queue.Automation()), (std::vector<std::int64_t>{10, 20, 40}));
  // The entry at 20 carries the new value, so the old one was replaced and not the new one
  // dropped.
  EXPECT_EQ(queue.Automation().Next(queue.Automation().First())->payload.value, 0.5);
}

TEST_F(QueueFixture, EventsKeepPostingOrderAtEqualTimesAndParametersSupersedeByIndex) {
  Post(kMessageMidi, 5, 1);
  Post(kMessageMidi, 5, 2);
  Post(kMessageMidi, 3, 3);
  Post(kMessageMidi, 5, 4);
  Post(kMessageParameter, 6, 0.1, 7);
  Post(kMessageParameter, 6, 0.2, 8);
  Post(kMessageParameter, 6, 0.3, 7);  // replaces 0.1, goes before 0.2
  queue.Drain();
  std::vector<int> order;
  for (EngineMessage* m = queue.Events().First(); m != nullptr; m = queue.Events().Next(m)) {
    // Gives parameters numbers above the MIDI bytes used here: 0.3 becomes 103 and 0.2 becomes
    // 102.
    order.push_back(m->kind == kMessageMidi ? m->payload.midi.data1 : static_cast<int>(m->payload.value * 10 + 100));
  }
  EXPECT_EQ(order, (std::vector<int>{3, 1, 2, 4, 103, 102}));
}

TEST_F(QueueFixture, WithdrawnOrUnknownMessagesAreFreedAtTheDrain) {
  EngineMessage* withdrawn = Post(kMessageLevel, 1);
  withdrawn->state.store(kMessageWithdrawn);
  EngineMessage* unknown = Post(9, 1);
  queue.Drain();
  EXPECT_TRUE(queue.Automation().IsEmpty());
  EXPECT_TRUE(queue.Events().IsEmpty());
  EXPECT_EQ(withdrawn->state.load(), kMessageFree);
  EXPECT_EQ(unknown->state.load(), kMessageFree);
}

TEST(MpscQueue, ManyProducersLoseNothing) {
  constexpr int kProducers = 4;
  constexpr int kEach = 5000;
  MpscQueue queue;
  std::vector<EngineMessage> records(kProducers * kEach);
  std::atomic<int> running{kProducers};
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([&, p] {
      for (int i = 0; i < kEach; ++i) {
        // Each producer writes its own slice: producer 2 at i = 10 uses record 10010.
        EngineMessage& m = records[std::size_t(p * kEach + i)];
        // MIDI messages at equal times are all kept; the four producers share times 0 to 4999, so
        // a kind that supersedes would lower the count.
        m.kind = kMessageMidi;
        m.sampleTime = i;
        m.state.store(kMessagePosted, std::memory_order_release);
        queue.Push(&m);
      }
      running.fetch_sub(1);
    });
  }
  int drained = 0;
  const auto take = [&] {
    queue.Drain();
    while (EngineMessage* m = queue.Events().First()) {
      FreeEngineMessage(m);
      ++drained;
    }
  };
  while (running.load() > 0) take();
  for (std::thread& t : producers) t.join();
  take();
  take();  // a drain may stop once at the stub
  EXPECT_EQ(drained, kProducers * kEach);
}

}  // namespace
