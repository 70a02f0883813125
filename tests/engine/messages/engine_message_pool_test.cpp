/*
 * Follows a message record through its life: the pool hands it out free, a post marks it and
 * pushes it on a queue, the drain lists it, and the consumer frees it for reuse. A withdrawal
 * changes only the record's state and owner and leaves the freeing to the drain. Chunks are added
 * while records are held, and a chunk with a held record outlives its pool. The last test runs
 * producer and consumer on two threads.
 */
#include "engine/messages/engine_message_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "engine/messages/mpsc_queue.h"

namespace {

// Posts as a node's Post does, without a node.
std::uint32_t PostTo(MpscQueue& queue, EngineMessage* m, const void* owner) {
  // Owner and id are stored before the release store of the state, so a thread that acquires
  // kMessagePosted sees both.
  m->owner.store(owner);
  const std::uint32_t id = NextEngineMessageId();
  m->id.store(id);
  m->state.store(kMessagePosted, std::memory_order_release);
  queue.Push(m);
  // Returns the local copy, since after the push a consumer may already have freed the record.
  return id;
}

TEST(EngineMessagePool, GrowsByChunksWhileTheConsumerIsStalled) {
  EngineMessagePool pool;
  MpscQueue queue;
  int owner = 0;
  std::vector<EngineMessage*> seen;
  for (int i = 0; i < 3 * EngineMessagePool::kChunkRecords; ++i) {
    EngineMessage* m = pool.Allocate();
    ASSERT_NE(m, nullptr);
    // Record i falls in chunk i / kChunkRecords + 1: the first kChunkRecords records share chunk 1
    // and the next one opens chunk 2.
    EXPECT_EQ(pool.ChunkCount(), i / EngineMessagePool::kChunkRecords + 1) << i;
    PostTo(queue, m, &owner);
    seen.push_back(m);
  }
  // Sorting puts equal pointers side by side, so std::unique reaches the end only if no record was
  // handed out twice.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
  EXPECT_EQ(pool.ChunkCount(), 3);
  EXPECT_NE(pool.Allocate(), nullptr);
  EXPECT_EQ(pool.ChunkCount(), 4);
}

TEST(EngineMessagePool, AQueueThatOutlivesThePoolStillReadsAndFreesItsRecords) {
  MpscQueue queue;  // a hosted device's port outlives the render core that posted to it
  int owner = 0;
  // The count belongs to the class, not to one pool, so the test compares with what was there
  // before.
  const std::size_t keptBefore = EngineMessagePool::KeptChunkCount();
  {
    EngineMessagePool pool;
    PostTo(queue, pool.Allocate(), &owner);
    // Marks the rest of the first chunk as held, starting at 1 because the posted record is number
    // 0; the next Allocate must then open a chunk.
    for (int i = 1; i < EngineMessagePool::kChunkRecords; ++i) pool.Allocate()->state.store(kMessagePosted);
    pool.Allocate();  // a second chunk, of which nothing is held
    EXPECT_EQ(pool.ChunkCount(), 2);
  }
  EXPECT_EQ(EngineMessagePool::KeptChunkCount(), keptBefore + 1) << "only the chunk with a held record";
  queue.ReleaseAll();  // reads the record and frees it into its kept chunk
}

TEST(EngineMessagePool, UnpostedRecordIsHandedOutAgainAndFreedRecordsAreReused) {
  EngineMessagePool pool;
  EngineMessage* first = pool.Allocate();
  // A record stays free until it is posted, so a caller must post it before asking for another.
  EXPECT_EQ(pool.Allocate(), first);

  MpscQueue queue;
  int owner = 0;
  for (int i = 0; i < 2 * EngineMessagePool::kChunkRecords; ++i) PostTo(queue, pool.Allocate(), &owner);
  const std::int32_t chunks = pool.ChunkCount();
  queue.ReleaseAll();  // the consumer frees them all
  for (int i = 0; i < 2 * EngineMessagePool::kChunkRecords; ++i) PostTo(queue, pool.Allocate(), &owner);
  EXPECT_EQ(pool.ChunkCount(), chunks);
}

TEST(EngineMessagePool, WithdrawByIdAndOwner) {
  EngineMessagePool pool;
  MpscQueue queue;
  int owner = 0;
  int other = 0;
  EngineMessage* m = pool.Allocate();
  const std::uint32_t id = PostTo(queue, m, &owner);
  EXPECT_FALSE(pool.Withdraw(&other, id));
  EXPECT_FALSE(pool.Withdraw(&owner, id + 1000));
  EXPECT_TRUE(pool.Withdraw(&owner, id));
  // The record is still in the queue here and must not be reused until the drain has met it.
  EXPECT_EQ(m->state.load(), kMessageWithdrawn);
  EXPECT_EQ(m->owner.load(), nullptr);
  EXPECT_FALSE(pool.Withdraw(&owner, id));  // already withdrawn

  queue.Drain();  // meets the withdrawn record and frees it
  EXPECT_EQ(m->state.load(), kMessageFree);
  EXPECT_TRUE(queue.Automation().IsEmpty());

  EngineMessage* applied = pool.Allocate();
  const std::uint32_t appliedId = PostTo(queue, applied, &owner);
  queue.Drain();
  EXPECT_EQ(applied->state.load(), kMessageListed);
  FreeEngineMessage(applied);  // applied by the consumer
  EXPECT_FALSE(pool.Withdraw(&owner, appliedId));
  EXPECT_EQ(applied->state.load(), kMessageFree);
}

TEST(EngineMessagePool, WithdrawFromChoosesByKindTimeAndFlags) {
  struct Case {
    std::uint8_t kind;
    std::uint8_t status;
    std::int64_t time;
    bool withParameters;
    bool withMidi;
    bool withdrawn;
  };
  const Case cases[] = {
      {kMessageLevel, 0, 100, false, false, true},
      {kMessageGain, 0, 100, false, false, true},
      {kMessagePan, 0, 100, false, false, true},
      {kMessageLevel, 0, 99, true, true, false},  // before the time
      {kMessageParameter, 0, 100, false, false, false},
      {kMessageParameter, 0, 100, true, false, true},
      {kMessageMidi, 0xB0, 100, false, false, false},
      {kMessageMidi, 0xB0, 100, false, true, true},
      {kMessageMidi, 0xA0, 100, false, true, true},
      {kMessageMidi, 0x90, 100, true, true, false},  // notes go by id only
      {kMessageMidi, 0x80, 100, true, true, false},
  };
  int owner = 0;
  int other = 0;
  for (const Case& c : cases) {
    EngineMessagePool pool;
    MpscQueue queue;
    EngineMessage* mine = pool.Allocate();
    mine->kind = c.kind;
    mine->sampleTime = c.time;
    mine->payload.midi.status = c.status;
    if (c.kind != kMessageMidi) mine->payload.value = 0.25;
    PostTo(queue, mine, &owner);
    EngineMessage* theirs = pool.Allocate();
    theirs->kind = c.kind;
    theirs->sampleTime = c.time;
    PostTo(queue, theirs, &other);
    // The limit includes time 100 itself. Level, gain and pan go without a flag, parameters need
    // withParameters, and statuses 0xB0 and 0xA0 need withMidi.
    pool.WithdrawFrom(&owner, 100, c.withParameters, c.withMidi);
    EXPECT_EQ(mine->state.load() == kMessageWithdrawn, c.withdrawn) << int(c.kind) << " " << c.time;
    EXPECT_EQ(theirs->state.load(), kMessagePosted);
    queue.ReleaseAll();
  }
}

// A producer withdraws while a consumer drains and applies: every message
// ends either applied or withdrawn, never both and never neither.
TEST(EngineMessagePool, WithdrawRacesConsumptionByCompareAndSwap) {
  constexpr int kMessages = 20000;
  EngineMessagePool pool;
  MpscQueue queue;
  int owner = 0;
  std::atomic<bool> producing{true};
  std::atomic<int> applied{0};
  std::thread consumer([&] {
    auto drainAndApply = [&] {
      queue.Drain();
      while (EngineMessage* m = queue.Events().First()) {
        // Set afresh for each message, because a failed exchange overwrites it with the state it
        // found.
        std::uint8_t expected = kMessageListed;
        if (m->state.compare_exchange_strong(expected, kMessageTaken, std::memory_order_acq_rel)) {
          applied.fetch_add(1);
        }
        // Freed whichever side won; a withdrawn message is counted by the producer instead.
        FreeEngineMessage(m);
      }
    };
    while (producing.load(std::memory_order_acquire)) drainAndApply();
    drainAndApply();
  });
  int withdrawn = 0;
  for (int i = 0; i < kMessages; ++i) {
    EngineMessage* m = pool.Allocate();
    m->kind = kMessageMidi;
    m->sampleTime = i;
    m->payload.midi.status = 0x90;
    const std::uint32_t id = PostTo(queue, m, &owner);
    // Tries only even messages; when the consumer was quicker, Withdraw fails and the message
    // counts as applied.
    if (i % 2 == 0 && pool.Withdraw(&owner, id)) ++withdrawn;
  }
  producing.store(false, std::memory_order_release);
  consumer.join();
  EXPECT_EQ(applied.load() + withdrawn, kMessages);
  // Without reuse, 20000 messages would need at least this many chunks.
  EXPECT_LT(pool.ChunkCount(), kMessages / EngineMessagePool::kChunkRecords);
}

}  // namespace
