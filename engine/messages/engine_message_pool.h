#pragma once
// The records one producing thread allocates its engine messages from.
//
// Grows by chunks of 128 records and never shrinks. Only its own thread
// calls it; the consumers touch a record only through its state byte. The
// search cursor avoids rescanning full chunks until a consumer has freed
// something (the process-wide freed counter moved).

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/messages/engine_message.h"

class EngineMessagePool {
 public:
  static constexpr std::int32_t kChunkRecords = 128;

  EngineMessagePool() = default;
  ~EngineMessagePool();
  EngineMessagePool(const EngineMessagePool&) = delete;
  EngineMessagePool& operator=(const EngineMessagePool&) = delete;

  // A free record, never null. It stays free (and may be handed out again)
  // until it is posted.
  EngineMessage* Allocate();

  // Withdraws the waiting message with this id if owner posted it.
  bool Withdraw(const void* owner, std::uint32_t id) noexcept;

  // Withdraws owner's waiting messages at or after sampleTime: levels, gains
  // and pans always, parameter values with withParameters, MIDI messages
  // other than notes with withMidi.
  void WithdrawFrom(const void* owner, std::int64_t sampleTime, bool withParameters, bool withMidi) noexcept;

  std::int32_t ChunkCount() const noexcept { return static_cast<std::int32_t>(chunks_.size()); }
  // Chunks that destroyed pools kept because a consumer still held one of
  // their records (process-wide).
  static std::size_t KeptChunkCount() noexcept;

 private:
  struct Chunk {
    std::int32_t count = kChunkRecords;
    EngineMessage records[kChunkRecords];
  };

  // The first free record from the cursor in the cursor's chunk; moves the
  // cursor past it, or to the next chunk.
  EngineMessage* ScanCursorChunk() noexcept;
  static bool WithdrawRecord(EngineMessage& record) noexcept;
  static std::mutex& KeptChunksLock() noexcept;
  static std::vector<std::unique_ptr<Chunk>>& KeptChunks() noexcept;

  std::vector<Chunk*> chunks_;
  std::int32_t cursorChunk_ = 0;
  std::int32_t cursorRecord_ = 0;
  std::int32_t seenFreed_ = 0;
};
