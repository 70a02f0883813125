#pragma once
// The data of a chunk read from the file by its handler: a chunk of at
// most kWholeLimit bytes is loaded whole, a larger one through a window of
// kWindowSize bytes that is refilled at the start of a record whenever
// fewer than kRecordHeadroom bytes of it are left. Blocks longer than what
// the window holds are read into buffers of their own.

#include <cstdint>
#include <memory>

#include "core/files/file_handle.h"
#include "model/devices/preset.h"
#include "storage/projectfile/chunk_reader.h"

class PresetChunkWindow {
 public:
  static constexpr std::uint64_t kWholeLimit = 0xFFFFFF;
  static constexpr std::size_t kWindowSize = 16384;
  static constexpr std::size_t kRecordHeadroom = 50;

  // The file stands at the chunk's first data byte.
  PresetChunkWindow(FileHandle& file, std::uint64_t chunkSize);

  // Before each record: loads more when the window runs low.
  FileStatus Refill();
  ChunkReader& In() noexcept { return in_; }
  // A block of length bytes that starts at the reader's position and runs
  // past the window; -988 when it runs past the chunk.
  FileStatus ReadBlock(std::uint64_t length, PresetData* data);

 private:
  FileStatus Load(std::size_t keep, std::size_t count);

  FileHandle& file_;
  std::uint64_t unreadInFile_;  // chunk bytes not yet loaded
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t capacity_ = 0;
  bool whole_ = false;
  ChunkReader in_;
};
