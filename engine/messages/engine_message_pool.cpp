#include "engine/messages/engine_message_pool.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

bool IsFree(const EngineMessage& record) noexcept {
  return record.state.load(std::memory_order_acquire) == kMessageFree;
}

}  // namespace

EngineMessagePool::~EngineMessagePool() {
  // A chunk with a record that a consumer still holds (posted into a node
  // that outlives the pool, such as a hosted device's port) stays alive for
  // good, where that consumer can still read and free it; the others go.
  // Only whole free chunks are deleted, so no list is unlinked behind its
  // consumer's back.
  for (Chunk* chunk : chunks_) {
    if (std::all_of(chunk->records, chunk->records + chunk->count, IsFree)) {
      delete chunk;
    } else {
      std::lock_guard<std::mutex> hold(KeptChunksLock());
      KeptChunks().push_back(std::unique_ptr<Chunk>(chunk));
    }
  }
}

std::mutex& EngineMessagePool::KeptChunksLock() noexcept {
  static std::mutex lock;
  return lock;
}

std::vector<std::unique_ptr<EngineMessagePool::Chunk>>& EngineMessagePool::KeptChunks() noexcept {
  static auto* kept = new std::vector<std::unique_ptr<Chunk>>();  // never destroyed: consumers may outlive statics
  return *kept;
}

std::size_t EngineMessagePool::KeptChunkCount() noexcept {
  std::lock_guard<std::mutex> hold(KeptChunksLock());
  return KeptChunks().size();
}

EngineMessage* EngineMessagePool::ScanCursorChunk() noexcept {
  if (cursorChunk_ >= ChunkCount()) return nullptr;
  Chunk& chunk = *chunks_[static_cast<std::size_t>(cursorChunk_)];
  for (std::int32_t r = cursorRecord_; r < chunk.count; ++r) {
    if (IsFree(chunk.records[r])) {
      cursorRecord_ = r + 1;
      return &chunk.records[r];
    }
  }
  ++cursorChunk_;
  cursorRecord_ = 0;
  return nullptr;
}

EngineMessage* EngineMessagePool::Allocate() {
  if (EngineMessage* record = ScanCursorChunk()) return record;
  const std::int32_t freed = EngineMessagesFreed().load(std::memory_order_acquire);
  if (freed != seenFreed_) {
    seenFreed_ = freed;
    cursorChunk_ = 0;
    cursorRecord_ = 0;
  }
  while (cursorChunk_ < ChunkCount()) {
    if (EngineMessage* record = ScanCursorChunk()) return record;
  }
  if (chunks_.size() == chunks_.capacity()) {
    chunks_.reserve(std::max(chunks_.capacity() + chunks_.capacity() / 2, chunks_.size() + 1));
  }
  chunks_.push_back(new Chunk);
  // The cursor already points at the new chunk's first record.
  return &chunks_.back()->records[0];
}

bool EngineMessagePool::WithdrawRecord(EngineMessage& record) noexcept {
  std::uint8_t state = record.state.load(std::memory_order_acquire);
  while (state == kMessagePosted || state == kMessageListed) {
    if (record.state.compare_exchange_weak(state, kMessageWithdrawn, std::memory_order_acq_rel,
                                           std::memory_order_acquire)) {
      record.owner.store(nullptr, std::memory_order_relaxed);
      return true;
    }
  }
  return false;
}

bool EngineMessagePool::Withdraw(const void* owner, std::uint32_t id) noexcept {
  for (Chunk* chunk : chunks_) {
    for (EngineMessage& record : chunk->records) {
      if (record.id.load(std::memory_order_relaxed) != id) continue;
      if (IsFree(record) || record.owner.load(std::memory_order_relaxed) != owner) return false;
      return WithdrawRecord(record);
    }
  }
  return false;
}

void EngineMessagePool::WithdrawFrom(const void* owner, std::int64_t sampleTime, bool withParameters,
                                     bool withMidi) noexcept {
  for (Chunk* chunk : chunks_) {
    for (EngineMessage& record : chunk->records) {
      if (IsFree(record) || record.owner.load(std::memory_order_relaxed) != owner) continue;
      if (record.sampleTime < sampleTime) continue;
      bool wanted = record.IsAutomation();
      if (record.kind == kMessageParameter) wanted = withParameters;
      if (record.kind == kMessageMidi) wanted = withMidi && record.payload.midi.status >= 0xA0;
      if (wanted) WithdrawRecord(record);
    }
  }
}
