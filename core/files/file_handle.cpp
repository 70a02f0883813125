/*
 * Moves bytes between callers and the system's file calls in one of three modes: plain, where the
 * system keeps the position; overlapped, where position_ does and at most one transfer is in
 * flight; and served, where reads come from an image and the file is opened only for what the
 * image lacks. Read and Write meet in Transfer, while FinishPending collects the result of a
 * running transfer before the next one, a flush or the close.
 */
#include "core/files/file_handle.h"

#include <cstring>
#include <utility>

#include "core/files/file_image.h"
#include "core/platform/native_image.h"
#include "core/text/date_time.h"

namespace {

constexpr std::uint8_t kByteOrderMark[3] = {0xEF, 0xBB, 0xBF};

// Create gets read and write access even with kFileReadOnly, and kFileCreateNew has no effect when
// opening an existing file.
FileOpenRequest RequestFor(std::uint32_t flags, bool create) {
  FileOpenRequest request;
  request.access = (flags & kFileReadOnly) != 0 && !create ? FileAccess::Read : FileAccess::ReadWrite;
  request.disposition = !create                          ? FileDisposition::OpenExisting
                        : (flags & kFileCreateNew) != 0 ? FileDisposition::CreateNew
                                                        : FileDisposition::CreateAlways;
  request.exclusive = (flags & kFileExclusive) != 0;
  request.pattern = (flags & kFileRandomAccess) != 0 ? FileAccessPattern::Random : FileAccessPattern::Sequential;
  request.overlapped = (flags & kFileOverlapped) != 0;
  return request;
}

}  // namespace

FileHandle::FileHandle(std::wstring path) : path_(std::move(path)) {}

// An override of Close in a derived class does not run here, since the derived part is already
// destroyed.
FileHandle::~FileHandle() { FileHandle::Close(kFileOk); }

FileStatus FileHandle::Open(std::uint32_t flags) { return OpenWith(flags, false); }

FileStatus FileHandle::Create(std::uint32_t flags) { return OpenWith(flags, true); }

void FileHandle::ServeReadsFrom(const FileImage& image, std::uint32_t flags) {
  if (IsOpen()) return;
  image_ = &image;
  // Read-only is forced, so a later open for a missing range asks for read access alone.
  flags_ = flags | kFileReadOnly;
  position_ = 0;
}

bool FileHandle::Adopt(FileHandle& other) {
  // An overlapped handle is refused, as its async object and position would stay behind with
  // other. A plain handle carries its position in the system handle, so that moves along.
  if (IsOpen() || !other.HasSystemHandle() || other.image_ != nullptr || other.async_ != kNoNativeAsync ||
      other.path_ != path_) {
    return false;
  }
  file_ = other.file_;
  flags_ = other.flags_;
  dataStart_ = other.dataStart_;
  // Ownership moves here; otherwise both objects would close the same handle.
  other.file_ = kNoNativeFile;
  return true;
}

FileStatus FileHandle::OpenWith(std::uint32_t flags, bool create) {
  // An open handle reports success and keeps its old flags, even when the new ones differ.
  if (IsOpen()) return kFileOk;
  flags_ = flags;
  dataStart_ = 0;
  position_ = 0;
  pending_ = false;
  const NativeFileCalls& calls = FileSystemCalls();
  const FileOpenRequest request = RequestFor(flags, create);
  if (async_ != kNoNativeAsync) {
    calls.destroyAsync(async_);
    async_ = kNoNativeAsync;
  }
  if (request.overlapped) {
    if (FileError error = calls.createAsync(&async_); error != FileError::None) return StatusFromFileError(error);
  }
  if (FileError error = calls.open(path_, request, &file_); error != FileError::None) {
    // IsOpen() looks at file_, so it must be reset whatever the failed call left in it.
    file_ = kNoNativeFile;
    if (async_ != kNoNativeAsync) calls.destroyAsync(async_);
    async_ = kNoNativeAsync;
    return StatusFromFileError(error);
  }
  if ((flags & kFileText) == 0) return kFileOk;
  // A failure from here on is returned with the file still open, until Close or the destructor.
  return HandleByteOrderMark(create);
}

// A created text file starts with the mark; an opened one skips it when the
// file starts with it.
FileStatus FileHandle::HandleByteOrderMark(bool created) {
  // An overlapped write may outlive this call, which the mark's static storage allows. dataStart_
  // stays 0 for a created file, although the position is now 3.
  if (created) return Write(kByteOrderMark, sizeof kByteOrderMark);
  std::uint64_t size = 0;
  if (FileStatus status = GetSize(&size); !Succeeded(status)) return status;
  // A file this short cannot hold the mark, and reading three bytes from it would count as a
  // failure.
  if (size <= 2) return kFileOk;
  std::uint8_t head[3] = {};
  if (FileStatus status = Read(head, sizeof head); !Succeeded(status)) return status;
  // head is a local buffer: the transfer must end before it is compared and before it goes out of
  // scope.
  if (FileStatus status = FinishPending(); !Succeeded(status)) return status;
  if (head[0] == kByteOrderMark[0] && head[1] == kByteOrderMark[1] && head[2] == kByteOrderMark[2]) {
    dataStart_ = 3;
    return kFileOk;
  }
  // Without a mark the three bytes are text, so the caller has to start at them again.
  return Seek(0);
}

FileStatus FileHandle::Close(FileStatus status) {
  image_ = nullptr;
  if (!HasSystemHandle()) return status;
  const NativeFileCalls& calls = FileSystemCalls();
  // The wait comes first because a running transfer still uses the async object and the file
  // handle.
  status = WorseStatus(status, FinishPending());
  if (async_ != kNoNativeAsync) {
    calls.destroyAsync(async_);
    async_ = kNoNativeAsync;
  }
  if (FileError error = calls.close(file_); error != FileError::None) {
    status = WorseStatus(status, StatusFromFileError(error));
  }
  // Forgotten even when the close failed, so it is not closed a second time.
  file_ = kNoNativeFile;
  return status;
}

// Waits for a transfer that was still running and reports how it ended.
FileStatus FileHandle::FinishPending() {
  if (!pending_) return kFileOk;
  // Cleared before the wait, so a failure is reported once and does not block later operations.
  pending_ = false;
  std::uint32_t done = 0;
  if (FileError error = FileSystemCalls().waitAsync(file_, async_, &done); error != FileError::None) {
    return StatusFromFileError(error);
  }
  return done == pendingCount_ ? kFileOk : kFileFailed;
}

FileStatus FileHandle::Seek(std::uint64_t position) {
  if (!IsOpen()) return kFileFailed;
  // Only the number is stored, without a look at the file's size; a position past the end shows up
  // at the next read.
  if (async_ != kNoNativeAsync || image_ != nullptr) {
    position_ = position;
    return kFileOk;
  }
  std::uint64_t reached = 0;
  if (FileError error = FileSystemCalls().seek(file_, static_cast<std::int64_t>(position), SeekOrigin::Begin,
                                               &reached);
      error != FileError::None) {
    return StatusFromFileError(error);
  }
  return reached == position ? kFileOk : kFileFailed;
}

FileStatus FileHandle::Read(void* buffer, std::uint32_t count) {
  if (image_ != nullptr) return ReadServed(buffer, count);
  if (recording_ == nullptr || !HasSystemHandle() || async_ != kNoNativeAsync) return Transfer(buffer, count, false);
  std::uint64_t offset = 0;
  // The offset is taken before the transfer, which moves the position. If it cannot be had, the
  // read still counts and only the recording is left out.
  const FileStatus at = GetPosition(&offset);
  const FileStatus status = Transfer(buffer, count, false);
  if (Succeeded(at) && Succeeded(status)) recording_->Add(offset, buffer, count);
  return status;
}

// A read the image does not hold goes to the file, opened for it, at the
// position the served reads reached.
FileStatus FileHandle::ReadServed(void* buffer, std::uint32_t count) {
  // The image serves a read whole or not at all: with bytes 0 to 99 held as one piece, 20 bytes at
  // 90 all come from the file.
  if (const std::uint8_t* held = image_->Find(position_, count)) {
    if (count != 0) std::memcpy(buffer, held, count);
    position_ += count;
    return kFileOk;
  }
  if (!HasSystemHandle()) {
    const FileOpenRequest request = RequestFor(flags_, false);
    if (FileError error = FileSystemCalls().open(path_, request, &file_); error != FileError::None) {
      file_ = kNoNativeFile;
      return StatusFromFileError(error);
    }
  }
  // Served reads advance only position_, so the system's own position has to be set before each
  // read from the file.
  std::uint64_t reached = 0;
  if (FileError error = FileSystemCalls().seek(file_, static_cast<std::int64_t>(position_), SeekOrigin::Begin, &reached);
      error != FileError::None) {
    return StatusFromFileError(error);
  }
  if (reached != position_) return kFileFailed;
  std::uint32_t done = 0;
  if (FileError error = FileSystemCalls().read(file_, buffer, count, &done); error != FileError::None)
    return StatusFromFileError(error);
  position_ += done;
  return done == count ? kFileOk : kFileFailed;
}

FileStatus FileHandle::Write(const void* data, std::uint32_t count) {
  if (image_ != nullptr) return kFileFailed;  // read-only
  return Transfer(const_cast<void*>(data), count, true);
}

FileStatus FileHandle::Transfer(void* buffer, std::uint32_t count, bool write) {
  if (!IsOpen()) return kFileFailed;
  const NativeFileCalls& calls = FileSystemCalls();
  std::uint32_t done = 0;
  FileError error = FileError::None;
  if (async_ != kNoNativeAsync) {
    // The transfer before this one must have worked, or this one would land
    // in a broken stream.
    if (FileStatus previous = FinishPending(); !Succeeded(previous)) return previous;
    const std::uint64_t offset = position_;
    // Advanced before the result is known, so that the next transfer follows this one; a failure
    // does not take it back.
    position_ += count;
    bool pending = false;
    error = write ? calls.writeAt(file_, async_, offset, buffer, count, &done, &pending)
                  : calls.readAt(file_, async_, offset, buffer, count, &done, &pending);
    if (error == FileError::None && pending) {
      pending_ = true;
      // FinishPending compares this with the number of bytes that really moved.
      pendingCount_ = count;
      return kFileOk;
    }
  } else if (write) {
    // A write that stops short is asked for the rest, which names the reason
    // (a full disk mostly) instead of leaving it untold.
    error = WriteAll(file_, buffer, count);
    done = error == FileError::None ? count : 0;
  } else {
    error = calls.read(file_, buffer, count, &done);
  }
  if (error != FileError::None) return StatusFromFileError(error);
  return done == count ? kFileOk : kFileFailed;
}

FileStatus FileHandle::Flush() {
  // A handle served from an image may have no system file yet and then has nothing to flush; a
  // closed one fails.
  if (!HasSystemHandle()) return IsOpen() ? kFileOk : kFileFailed;
  if (FileStatus previous = FinishPending(); !Succeeded(previous)) return previous;
  return StatusFromFileError(FileSystemCalls().flush(file_));
}

FileStatus FileHandle::GetPosition(std::uint64_t* position) const {
  *position = 0;
  if (!IsOpen()) return kFileFailed;
  if (async_ != kNoNativeAsync || image_ != nullptr) {
    *position = position_;
    return kFileOk;
  }
  // Moving by 0 from the current place changes nothing and returns the position.
  return StatusFromFileError(FileSystemCalls().seek(file_, 0, SeekOrigin::Current, position));
}

FileStatus FileHandle::GetSize(std::uint64_t* size) const {
  *size = 0;
  if (!IsOpen()) return kFileFailed;
  // The image's size is used even after a missing range has opened the file, so it stays the same
  // throughout.
  if (image_ != nullptr) {
    *size = image_->size;
    return kFileOk;
  }
  return StatusFromFileError(FileSystemCalls().size(file_, size));
}

FileStatus FileHandle::GetWriteTime(std::uint64_t* fileTime) const {
  *fileTime = 0;
  if (!IsOpen()) return kFileFailed;
  if (image_ != nullptr) {
    *fileTime = image_->writeTime;
    return kFileOk;
  }
  const FileStatus status = StatusFromFileError(FileSystemCalls().writeTime(file_, fileTime));
  if (!Succeeded(status)) *fileTime = 0;
  return status;
}

FileStatus FileHandle::GetWriteTimeText(std::wstring* text) const {
  text->clear();
  std::uint64_t fileTime = 0;
  // The particular error is lost here: callers see kFileFailed for every cause.
  if (!Succeeded(GetWriteTime(&fileTime))) return kFileFailed;
  *text = FormatDateTime(fileTime, TimePrecision::Minutes);
  return text->empty() ? kFileFailed : kFileOk;
}

int FileHandle::GetImageMachine() {
  // A handle served from an image without a system file gives 0, because Open would do nothing and
  // leave no handle to examine.
  if (!HasSystemHandle() && (IsOpen() || !Succeeded(Open(kFileReadOnly)))) return 0;
  return static_cast<int>(NativeImageMachine(file_));
}
