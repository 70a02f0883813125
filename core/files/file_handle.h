#pragma once
// A file of the program: a thin wrapper over the system's file handle whose
// operations return a FileStatus. It may run its transfers overlapped and
// may handle the UTF-8 byte-order mark of text files. One thread at a time
// uses a handle.

#include <cstdint>
#include <string>

#include "core/files/file_status.h"
#include "core/platform/native_file.h"

class FileImage;

// The flags of FileHandle::Open and FileHandle::Create.
enum FileOpenFlags : std::uint32_t {
  kFileReadOnly = 1,      // read access only (Open); otherwise read and write
  kFileExclusive = 2,     // nobody else may open it; otherwise others may read
  kFileRandomAccess = 4,  // a hint for random access; otherwise sequential
  kFileOverlapped = 8,    // transfers run asynchronously
  kFileText = 16,         // UTF-8 byte-order mark handling
  kFileCreateNew = 32,    // Create fails instead of emptying an existing file
};

class FileHandle {
 public:
  explicit FileHandle(std::wstring path);
  virtual ~FileHandle();
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  // Closes the file and returns status, or the close's own failure when that
  // is worse (also the failure of a transfer that was still running).
  virtual FileStatus Close(FileStatus status = kFileOk);

  // Opens an existing file. Nothing changes when the handle is open.
  FileStatus Open(std::uint32_t flags);
  // Creates the file or empties an existing one, always for reading and
  // writing. Nothing changes when the handle is open.
  FileStatus Create(std::uint32_t flags);

  // Opens a closed handle read-only on an image of its file taken ahead:
  // the reads the image holds come from it, with its size and write time;
  // any other read opens the file (with flags) and reads it there. The
  // image must outlive this use of it. Not for overlapped transfers.
  void ServeReadsFrom(const FileImage& image, std::uint32_t flags);
  // Keeps a copy of every read from now on in image (null stops it).
  void RecordReadsInto(FileImage* image) { recording_ = image; }
  // Takes over the open system handle of other, a handle on the same path
  // without a transfer running, which is closed afterwards. False, and
  // nothing changes, when this handle is open or other cannot give it.
  bool Adopt(FileHandle& other);

  // Absolute seek from the start of the file.
  FileStatus Seek(std::uint64_t position);
  // Exactly count bytes at the current position; anything less is -900. In
  // overlapped mode a transfer may still run on after a success: the buffer
  // must stay valid until the next operation on this handle or its close,
  // and that operation reports the transfer's failure.
  FileStatus Read(void* buffer, std::uint32_t count);
  FileStatus Write(const void* data, std::uint32_t count);

  // Waits for a running transfer, then has the system write its buffers out.
  FileStatus Flush();

  FileStatus GetPosition(std::uint64_t* position) const;
  FileStatus GetSize(std::uint64_t* size) const;
  // The last-write time as a FILETIME value (UTC); 0 on failure.
  FileStatus GetWriteTime(std::uint64_t* fileTime) const;
  // The last-write time as local date and time text (without seconds).
  FileStatus GetWriteTimeText(std::wstring* text) const;
  // 0, 1 for an x86 image or 2 for an x64 image. A closed handle is opened
  // read-only for the test and left open for the caller to close.
  int GetImageMachine();

  bool IsOpen() const { return file_ != kNoNativeFile || image_ != nullptr; }
  const std::wstring& Path() const { return path_; }
  std::uint32_t Flags() const { return flags_; }
  // 3 when Open found a byte-order mark, else 0: where the text begins.
  std::uint64_t DataStart() const { return dataStart_; }

 private:
  FileStatus OpenWith(std::uint32_t flags, bool create);
  FileStatus HandleByteOrderMark(bool created);
  FileStatus FinishPending();
  FileStatus Transfer(void* buffer, std::uint32_t count, bool write);
  FileStatus ReadServed(void* buffer, std::uint32_t count);
  bool HasSystemHandle() const { return file_ != kNoNativeFile; }

  const std::wstring path_;
  NativeFile file_ = kNoNativeFile;
  std::uint32_t flags_ = 0;
  std::uint64_t dataStart_ = 0;
  NativeAsync async_ = kNoNativeAsync;  // only while open for overlapped transfers
  std::uint64_t position_ = 0;          // kept here in overlapped mode
  std::uint32_t pendingCount_ = 0;
  bool pending_ = false;
  const FileImage* image_ = nullptr;  // reads served from it; position_ is the position
  FileImage* recording_ = nullptr;
};

