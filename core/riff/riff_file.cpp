#include "core/riff/riff_file.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::uint32_t kRiff = FourCc("RIFF");
constexpr std::uint32_t kRf64 = FourCc("RF64");
constexpr std::uint32_t kForm = FourCc("FORM");
constexpr std::uint32_t kList = FourCc("LIST");
constexpr std::uint32_t kOpenSize = 0xFFFFFFFF;

bool IsFormId(std::uint32_t id) { return id == kRiff || id == kRf64 || id == kForm; }
bool HasType(std::uint32_t id) { return IsFormId(id) || id == kList; }

std::uint64_t RoundUpToEven(std::uint64_t position) { return position + (position & 1); }

std::uint32_t LoadLittleEndian(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void StoreLittleEndian(std::uint32_t value, std::uint8_t* bytes) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t SwapBytes(std::uint32_t value) {
  return (value >> 24) | ((value >> 8) & 0xFF00) | ((value << 8) & 0xFF0000) | (value << 24);
}

}  // namespace

ChunkHandler::ChunkHandler(RiffFile& file, std::uint32_t id, std::uint32_t flags)
    : file_(&file), id_(id), flags_(flags) {
  file.handlers_.insert(file.handlers_.begin(), this);
}

ChunkHandler::~ChunkHandler() {
  if (file_ != nullptr) std::erase(file_->handlers_, this);
}

RiffFile::RiffFile(std::wstring path) : FileHandle(std::move(path)) {}

RiffFile::~RiffFile() {
  RiffFile::Close(kFileOk);
  for (ChunkHandler* handler : handlers_) handler->file_ = nullptr;
}

std::uint32_t RiffFile::InFileOrder(std::uint32_t value) const { return bigEndian_ ? SwapBytes(value) : value; }

FileStatus RiffFile::OnUnknownChunk(std::uint32_t, std::uint32_t, const std::uint8_t*, std::uint32_t) {
  return kFileOk;
}

RiffFile::HeaderRead RiffFile::ReadHeader(ChunkFrame& frame, const ChunkFrame* parent, FileStatus* status) {
  *status = kFileOk;
  std::uint64_t position = 0;
  if (*status = GetPosition(&position); !Succeeded(*status)) return HeaderRead::Failed;
  frame = ChunkFrame{};
  frame.dataStart = position + 8;
  if (parent != nullptr &&
      (position < parent->dataStart + 4 || position >= parent->dataStart + parent->extent)) {
    return HeaderRead::OutsideParent;
  }
  if (position + 8 > fileSize_) return HeaderRead::EndOfFile;
  std::uint8_t header[12];
  if (*status = Read(header, 8); !Succeeded(*status)) return HeaderRead::Failed;
  frame.id = LoadLittleEndian(header);
  if (frame.id == kRiff || frame.id == kRf64) bigEndian_ = false;
  if (frame.id == kForm) bigEndian_ = true;
  frame.size = InFileOrder(LoadLittleEndian(header + 4));
  frame.extent = frame.size;
  if (HasType(frame.id)) {
    if (position + 12 > fileSize_) return HeaderRead::EndOfFile;
    if (*status = Read(header + 8, 4); !Succeeded(*status)) return HeaderRead::Failed;
    frame.type = LoadLittleEndian(header + 8);
  }
  return HeaderRead::Ok;
}

std::uint32_t RiffFile::PeekFormType() {
  if (!IsOpen() && !Succeeded(Open(0))) return 0;
  if (!Succeeded(Seek(0)) || !Succeeded(GetSize(&fileSize_))) return 0;
  ChunkFrame form;
  FileStatus status;
  if (ReadHeader(form, nullptr, &status) != HeaderRead::Ok || !IsFormId(form.id)) return 0;
  return form.type;
}

FileStatus RiffFile::ReadForm(std::uint32_t wantedType) {
  if (!IsOpen()) return kFileFailed;
  for (ChunkHandler* handler : handlers_) handler->hitCount_ = 0;
  if (FileStatus status = Seek(0); !Succeeded(status)) return status;
  if (FileStatus status = GetSize(&fileSize_); !Succeeded(status)) return status;
  FileStatus status;
  switch (ReadHeader(form_, nullptr, &status)) {
    case HeaderRead::Ok: break;
    case HeaderRead::Failed: return status;
    default: return kFileFailed;
  }
  if (!IsFormId(form_.id) || form_.type != wantedType) return kFileFailed;
  openEnded_ = form_.size == kOpenSize;
  if (status = WalkChunks(form_, false); !Succeeded(status)) return status;
  return Seek(RoundUpToEven(form_.dataStart + form_.extent));
}

void RiffFile::SetFormExtent(std::uint64_t extent) {
  form_.extent = extent;
  openEnded_ = false;
}

// The chunks of the form, or of one LIST directly inside it.
FileStatus RiffFile::WalkChunks(const ChunkFrame& parent, bool insideList) {
  for (;;) {
    ChunkFrame chunk;
    FileStatus status;
    switch (ReadHeader(chunk, &parent, &status)) {
      case HeaderRead::Ok: break;
      case HeaderRead::OutsideParent: return kFileOk;
      // The file ends before its form does: chunks are missing, unless
      // all that is left is too short for a chunk and the reader allows it.
      case HeaderRead::EndOfFile:
        return openEnded_ || (toleratesRaggedEnd_ && chunk.dataStart > fileSize_) ? kFileOk : kFileCorrupt;
      case HeaderRead::Failed: return status;
    }
    status = !insideList && chunk.id == kList ? WalkChunks(chunk, true) : Dispatch(chunk, parent.type);
    if (!Succeeded(status)) return status;
    // Only a handler that reads its chunk itself gets here with a chunk the
    // file ends inside: what it read is there, the rest of the file is not.
    if (chunk.dataStart + chunk.extent > fileSize_ && !openEnded_) return kFileCutShort;
    if (status = Seek(NextChunkStart(chunk, parent)); !Succeeded(status)) return status;
  }
}

std::uint64_t RiffFile::NextChunkStart(const ChunkFrame& chunk, const ChunkFrame& parent) {
  const std::uint64_t end = chunk.dataStart + chunk.extent;
  const std::uint64_t padded = RoundUpToEven(end);
  if (padded == end || HeaderStandsAt(padded, parent) || !HeaderStandsAt(end, parent)) return padded;
  return end;
}

bool RiffFile::HeaderStandsAt(std::uint64_t position, const ChunkFrame& parent) {
  const std::uint64_t parentEnd = parent.dataStart + parent.extent;
  if (position + 8 > fileSize_ || position + 8 > parentEnd) return false;
  std::uint8_t header[8];
  if (!Succeeded(Seek(position)) || !Succeeded(Read(header, 8))) return false;
  for (int i = 0; i < 4; ++i) {
    if (header[i] < 0x20 || header[i] > 0x7E) return false;
  }
  return position + 8 + InFileOrder(LoadLittleEndian(header + 4)) <= parentEnd;
}

FileStatus RiffFile::Dispatch(ChunkFrame& chunk, std::uint32_t parentType) {
  const auto found = std::find_if(handlers_.begin(), handlers_.end(),
                                  [&](const ChunkHandler* handler) { return handler->id_ == chunk.id; });
  ChunkHandler* handler = found == handlers_.end() ? nullptr : *found;
  const bool load = handler == nullptr || (handler->flags_ & ChunkHandler::ReadsItself) == 0;
  std::unique_ptr<std::uint8_t[]> data;
  if (load) {
    if (chunk.size > kLoadLimit) return kFileFailed;
    if (chunk.size == 0 && handler == nullptr) return kFileOk;
    if (chunk.size > 0) {
      // A size from the file never asks for more than the file holds.
      if (chunk.dataStart + chunk.size > fileSize_) return kFileCorrupt;
      // A list-like id met as an ordinary chunk: its data includes the type.
      if (HasType(chunk.id)) {
        if (FileStatus status = Seek(chunk.dataStart); !Succeeded(status)) return status;
      }
      data = std::make_unique_for_overwrite<std::uint8_t[]>(std::size_t{chunk.size} + 1);
      if (FileStatus status = FileHandle::Read(data.get(), chunk.size); !Succeeded(status)) return status;
      data[chunk.size] = 0;
    }
  }
  if (handler == nullptr) return OnUnknownChunk(chunk.id, parentType, data.get(), chunk.size);
  handler->data_ = std::move(data);
  handler->size_ = chunk.size;
  handler->extent_ = chunk.size;
  handler->hitCount_++;
  handler->parentType_ = parentType;
  const FileStatus status = handler->Read();
  chunk.extent = handler->extent_;
  handler->data_.reset();
  return status;
}

FileStatus RiffFile::WriteHeader(ChunkFrame& frame, bool withType) {
  std::uint64_t position = 0;
  if (FileStatus status = GetPosition(&position); !Succeeded(status)) return status;
  frame.dataStart = position + 8;
  std::uint8_t header[12];
  StoreLittleEndian(frame.id, header);
  StoreLittleEndian(InFileOrder(frame.size), header + 4);
  StoreLittleEndian(frame.type, header + 8);
  return Write(header, withType ? 12 : 8);
}

FileStatus RiffFile::BeginNested(const ChunkFrame& frame, bool withType) {
  if (depth_ < 1 || depth_ >= kMaxDepth) return kFileFailed;
  frames_[depth_] = frame;
  FileStatus status = WriteHeader(frames_[depth_], withType);
  if (Succeeded(status)) ++depth_;
  return status;
}

FileStatus RiffFile::BeginForm(std::uint32_t id, std::uint32_t type) {
  if (depth_ != 0 || !IsFormId(id)) return kFileFailed;
  bigEndian_ = id == kForm;
  frames_[0] = ChunkFrame{id, 0, type};
  FileStatus status = WriteHeader(frames_[0], true);
  if (Succeeded(status)) depth_ = 1;
  return status;
}

FileStatus RiffFile::BeginList(std::uint32_t type) { return BeginNested(ChunkFrame{kList, 0, type}, true); }

FileStatus RiffFile::BeginChunk(std::uint32_t id) { return BeginNested(ChunkFrame{id, 0, 0}, false); }

FileStatus RiffFile::WriteChunk(std::uint32_t id, const void* data, std::uint32_t size) {
  if (depth_ < 1) return kFileFailed;
  ChunkFrame frame{id, size, 0};
  FileStatus status = WriteHeader(frame, false);
  if (Succeeded(status) && size > 0) status = Write(data, size);
  if (!Succeeded(status)) return status;
  status = FinishChunk(frame);
  lastEnded_ = frame;
  return status;
}

FileStatus RiffFile::EndChunk(FileStatus status) {
  if (depth_ < 1) return WorseStatus(status, kFileFailed);
  --depth_;
  status = WorseStatus(status, FinishChunk(frames_[depth_]));
  lastEnded_ = frames_[depth_];
  return status;
}

// Patches the size field when the length differs from it, then pads to an
// even position.
FileStatus RiffFile::FinishChunk(ChunkFrame& frame) {
  if (!IsOpen()) return kFileFailed;
  std::uint64_t position = 0;
  if (FileStatus status = GetPosition(&position); !Succeeded(status)) return status;
  frame.extent = position - frame.dataStart;
  const auto field = static_cast<std::uint32_t>(std::min<std::uint64_t>(frame.extent, kOpenSize));
  if (field != frame.size) {
    frame.size = field;
    std::uint8_t bytes[4];
    StoreLittleEndian(InFileOrder(field), bytes);
    FileStatus status = Seek(frame.dataStart - 4);
    if (Succeeded(status)) status = Write(bytes, 4);
    if (Succeeded(status)) status = Seek(position);
    if (!Succeeded(status)) return status;
  }
  if ((position & 1) == 0) return kFileOk;
  const std::uint8_t pad = 0;
  return Write(&pad, 1);
}

FileStatus RiffFile::Close(FileStatus status) {
  while (depth_ > 0) status = EndChunk(status);
  return FileHandle::Close(status);
}
