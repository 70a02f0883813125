#pragma once
// Chunk containers of the RIFF family: little-endian "RIFF" and "RF64"
// forms, big-endian "FORM" forms, with "LIST" chunks one level below the
// form. Reading walks one form in file order and hands each chunk to the
// ChunkHandler registered for its id (or to OnUnknownChunk); writing opens
// nested chunks on a four-level stack and patches each size when the chunk
// ends.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_handle.h"

// A four-character code as the four bytes stand in the file.
constexpr std::uint32_t FourCc(const char (&code)[5]) {
  return static_cast<std::uint32_t>(static_cast<std::uint8_t>(code[0])) |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(code[1])) << 8 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(code[2])) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(code[3])) << 24;
}

// One open or just-read chunk.
struct ChunkFrame {
  std::uint32_t id = 0;
  std::uint32_t size = 0;        // the 32-bit size field, in host order
  std::uint32_t type = 0;        // the form or list type, for chunks with one
  std::uint64_t dataStart = 0;   // the first data byte (the type, for lists and forms)
  std::uint64_t extent = 0;      // what reading steps over; after writing, the full length
};

class RiffFile;

class ChunkHandler {
 public:
  // The file does not load the data; the handler reads it from the file.
  static constexpr std::uint32_t ReadsItself = 1;

  // Registers in front of the handlers already registered with the file.
  ChunkHandler(RiffFile& file, std::uint32_t id, std::uint32_t flags = 0);
  virtual ~ChunkHandler();
  ChunkHandler(const ChunkHandler&) = delete;
  ChunkHandler& operator=(const ChunkHandler&) = delete;

  // Called for each chunk with this handler's id; a negative status stops
  // the walk. A handler that reads itself finds the file at the chunk's data
  // (after the type for list-like ids).
  virtual FileStatus Read() = 0;

  std::uint32_t Id() const { return id_; }
  std::uint32_t ParentType() const { return parentType_; }
  int HitCount() const { return hitCount_; }
  // The chunk's data while Read runs (none for handlers that read
  // themselves) and the chunk's size.
  const std::uint8_t* Data() const { return data_.get(); }
  std::uint32_t Size() const { return size_; }
  // What the reader steps over after Read, from the chunk's data start;
  // the chunk's size unless the handler changes it.
  std::uint64_t Extent() const { return extent_; }
  void SetExtent(std::uint64_t extent) { extent_ = extent; }

 protected:
  RiffFile* File() const { return file_; }

 private:
  friend class RiffFile;

  RiffFile* file_;
  std::uint32_t id_;
  std::uint32_t flags_;
  std::uint32_t parentType_ = 0;
  int hitCount_ = 0;
  std::unique_ptr<std::uint8_t[]> data_;
  std::uint32_t size_ = 0;
  std::uint64_t extent_ = 0;
};

class RiffFile : public FileHandle {
 public:
  // The largest chunk that the reader loads into memory for a handler.
  static constexpr std::uint32_t kLoadLimit = 0x10000000;
  static constexpr int kMaxDepth = 4;

  explicit RiffFile(std::wstring path);
  ~RiffFile() override;

  // Ends every open chunk, innermost first, then closes the file; the most
  // negative of status and everything met.
  FileStatus Close(FileStatus status = kFileOk) override;

  // For each chunk of nonzero size without a handler; data holds size bytes
  // and a zero after them. The base keeps nothing.
  virtual FileStatus OnUnknownChunk(std::uint32_t id, std::uint32_t parentType, const std::uint8_t* data,
                                    std::uint32_t size);

  // The form type of a "RIFF", "RF64" or "FORM" file, else 0. A closed file
  // is opened for reading and writing; the file is left after the header.
  std::uint32_t PeekFormType();
  // Walks the form of the wanted type. A file that ends before its form
  // does is corrupt (-988), unless its form size is left open (0xFFFFFFFF);
  // one that ends inside the data of a chunk whose handler reads itself is
  // cut short (-985): the handler had what is there, nothing follows.
  FileStatus ReadForm(std::uint32_t wantedType);
  // Sound files from many writers end a little off: the last chunk without
  // its pad byte, or a few stray bytes after it. With this set, a form whose
  // file ends where no further chunk header fits ends there without a fault;
  // without it (project files) such a file is corrupt.
  void SetToleratesRaggedEnd(bool tolerates) { toleratesRaggedEnd_ = tolerates; }
  // While ReadForm runs: the form's real extent from its data start (an
  // RF64 form's size lies in its ds64 chunk).
  void SetFormExtent(std::uint64_t extent);
  // While ReadForm runs: the size of the file.
  std::uint64_t FileSize() const { return fileSize_; }

  // Writing, into a file the caller opened or created.
  FileStatus BeginForm(std::uint32_t id, std::uint32_t type);
  FileStatus BeginList(std::uint32_t type);
  FileStatus BeginChunk(std::uint32_t id);
  FileStatus WriteChunk(std::uint32_t id, const void* data, std::uint32_t size);
  FileStatus EndChunk(FileStatus status = kFileOk);

  int Depth() const { return depth_; }
  // The chunk that the last EndChunk ended, with its full 64-bit length.
  const ChunkFrame& LastEndedChunk() const { return lastEnded_; }
  bool IsBigEndian() const { return bigEndian_; }
  // A 32-bit value between host order and the file's current byte order.
  std::uint32_t InFileOrder(std::uint32_t value) const;

 private:
  friend class ChunkHandler;
  enum class HeaderRead { Ok, OutsideParent, EndOfFile, Failed };

  HeaderRead ReadHeader(ChunkFrame& frame, const ChunkFrame* parent, FileStatus* status);
  FileStatus WalkChunks(const ChunkFrame& parent, bool insideList);
  // Where the chunk after `chunk` starts: after its pad byte, unless its
  // size is odd, no chunk header stands there and one stands right after
  // its data (the writer left the pad byte out).
  std::uint64_t NextChunkStart(const ChunkFrame& chunk, const ChunkFrame& parent);
  // Whether the eight bytes at the position can be a chunk header: an id of
  // printable characters and a size that ends inside the parent.
  bool HeaderStandsAt(std::uint64_t position, const ChunkFrame& parent);
  FileStatus Dispatch(ChunkFrame& chunk, std::uint32_t parentType);
  FileStatus WriteHeader(ChunkFrame& frame, bool withType);
  FileStatus FinishChunk(ChunkFrame& frame);
  FileStatus BeginNested(const ChunkFrame& frame, bool withType);

  std::vector<ChunkHandler*> handlers_;  // newest first
  ChunkFrame frames_[kMaxDepth];
  int depth_ = 0;
  ChunkFrame lastEnded_;
  ChunkFrame form_;  // the form being read
  bool bigEndian_ = false;
  std::uint64_t fileSize_ = 0;  // while reading
  bool openEnded_ = false;      // the form being read has no size of its own
  bool toleratesRaggedEnd_ = false;
};
