#include "storage/projectfile/preset_chunk_window.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint64_t kPiece = std::uint64_t{1} << 30;

FileStatus ReadInPieces(FileHandle& file, std::uint8_t* to, std::uint64_t count) {
  while (count > 0) {
    const auto piece = static_cast<std::uint32_t>(std::min(count, kPiece));
    if (FileStatus status = file.Read(to, piece); !Succeeded(status)) return status;
    to += piece;
    count -= piece;
  }
  return kFileOk;
}

}  // namespace

PresetChunkWindow::PresetChunkWindow(FileHandle& file, std::uint64_t chunkSize)
    : file_(file), unreadInFile_(chunkSize) {
  // What the file really holds bounds what is allocated.
  std::uint64_t position = 0;
  std::uint64_t size = 0;
  if (Succeeded(file.GetPosition(&position)) && Succeeded(file.GetSize(&size)))
    unreadInFile_ = std::min(unreadInFile_, size > position ? size - position : 0);
  whole_ = unreadInFile_ <= kWholeLimit;
  capacity_ = whole_ ? static_cast<std::size_t>(unreadInFile_) : kWindowSize;
  // Every byte is read from the file before it is used: no zero fill.
  buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(std::max<std::size_t>(capacity_, 1));
  in_ = ChunkReader(buffer_.get(), 0);
}

FileStatus PresetChunkWindow::Load(std::size_t keep, std::size_t count) {
  FileStatus status = ReadInPieces(file_, buffer_.get() + keep, count);
  unreadInFile_ -= count;
  in_ = ChunkReader(buffer_.get(), Succeeded(status) ? keep + count : keep);
  return status;
}

FileStatus PresetChunkWindow::Refill() {
  if (in_.Failed() || unreadInFile_ == 0) return kFileOk;
  const std::size_t left = in_.Remaining();
  if (!whole_ && left >= kRecordHeadroom) return kFileOk;
  std::memmove(buffer_.get(), in_.Position(), left);
  const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(capacity_ - left, unreadInFile_));
  return Load(left, count);
}

FileStatus PresetChunkWindow::ReadBlock(std::uint64_t length, PresetData* data) {
  const std::size_t inWindow = in_.Remaining();
  if (length - inWindow > unreadInFile_) return in_.Fail();
  data->bytes = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(length));
  data->size = length;
  std::memcpy(data->bytes.get(), in_.Bytes(inWindow), inWindow);
  const std::uint64_t rest = length - inWindow;
  FileStatus status = ReadInPieces(file_, data->bytes.get() + inWindow, rest);
  unreadInFile_ -= rest;
  in_ = ChunkReader(buffer_.get(), 0);
  if (!Succeeded(status)) *data = PresetData{};  // a partly read block is never kept
  return status;
}
