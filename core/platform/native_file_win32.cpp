/*
 * Carries out the table of file calls with the Win32 API. Handles and overlapped records travel
 * through the portable interface as plain integers and are cast back on entry. Each call turns a
 * failure into a FileError through the thread's last error, which has to be read before another
 * API call replaces it. An asynchronous transfer runs from CreateAsync through ReadAt or WriteAt
 * to WaitAsync if it is pending, and the record may be destroyed only once nothing is pending on
 * it.
 */
#include <windows.h>

#include "core/platform/native_file.h"

namespace {

// Several system codes share one portable error, and codes not listed become Other. The last error
// belongs to the calling thread, so this must run on the thread whose call failed.
FileError FromLastError() {
  switch (GetLastError()) {
    case ERROR_SUCCESS: return FileError::None;
    case ERROR_FILE_NOT_FOUND: return FileError::NotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_PATHNAME: return FileError::PathNotFound;
    case ERROR_ACCESS_DENIED: return FileError::AccessDenied;
    case ERROR_SHARING_VIOLATION:
    // Another process holds a lock on part of the file, which is treated like a refused open.
    case ERROR_LOCK_VIOLATION: return FileError::SharingViolation;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return FileError::AlreadyExists;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return FileError::DiskFull;
    case ERROR_WRITE_PROTECT: return FileError::WriteProtected;
    case ERROR_NOT_READY: return FileError::NotReady;
    case ERROR_DEVICE_REMOVED:
    case ERROR_DEV_NOT_EXIST: return FileError::DeviceRemoved;
    case ERROR_NETNAME_DELETED:
    case ERROR_CONNECTION_ABORTED:
    case ERROR_UNEXP_NET_ERR: return FileError::NetworkLost;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return FileError::OutOfMemory;
    // The system gives this code when the volume of an open file was changed from outside, so the
    // handle no longer fits the file.
    case ERROR_FILE_INVALID: return FileError::Interrupted;
    case ERROR_INVALID_NAME: return FileError::InvalidName;
    default: return FileError::Other;
  }
}

// NativeFile is as wide as a pointer, so the cast loses nothing.
HANDLE AsHandle(NativeFile file) { return reinterpret_cast<HANDLE>(file); }

FileError Open(const std::wstring& path, const FileOpenRequest& request, NativeFile* file) {
  DWORD access = 0;
  switch (request.access) {
    case FileAccess::Read: access = GENERIC_READ; break;
    case FileAccess::Write: access = GENERIC_WRITE; break;
    case FileAccess::ReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
  }
  DWORD disposition = OPEN_EXISTING;
  switch (request.disposition) {
    case FileDisposition::OpenExisting: disposition = OPEN_EXISTING; break;
    case FileDisposition::CreateAlways: disposition = CREATE_ALWAYS; break;
    case FileDisposition::CreateNew: disposition = CREATE_NEW; break;
    case FileDisposition::OpenAlways: disposition = OPEN_ALWAYS; break;
  }
  // Deleting is not shared, so others can neither delete nor rename the file while this handle is
  // open.
  DWORD share = FILE_SHARE_READ | (request.shareWrite ? FILE_SHARE_WRITE : 0);
  // Comes after the line above so that exclusive wins over shareWrite.
  if (request.exclusive) share = 0;
  DWORD flags = FILE_ATTRIBUTE_NORMAL;
  if (request.pattern == FileAccessPattern::Sequential) flags |= FILE_FLAG_SEQUENTIAL_SCAN;
  if (request.pattern == FileAccessPattern::Random) flags |= FILE_FLAG_RANDOM_ACCESS;
  // Such a handle needs an OVERLAPPED record for each transfer. Read and Write pass none, so these
  // files must go through ReadAt and WriteAt.
  if (request.overlapped) flags |= FILE_FLAG_OVERLAPPED;
  HANDLE handle = CreateFileW(path.c_str(), access, share, nullptr, disposition, flags, nullptr);
  // CreateFileW reports failure with INVALID_HANDLE_VALUE, not with null.
  if (handle == INVALID_HANDLE_VALUE) {
    *file = kNoNativeFile;
    return FromLastError();
  }
  *file = reinterpret_cast<NativeFile>(handle);
  return FileError::None;
}

FileError Close(NativeFile file) { return CloseHandle(AsHandle(file)) ? FileError::None : FromLastError(); }

FileError Read(NativeFile file, void* buffer, std::uint32_t size, std::uint32_t* done) {
  DWORD got = 0;
  // At the end of the file ReadFile succeeds with 0 bytes; ReadExactly relies on that count to
  // notice a short file.
  const BOOL ok = ReadFile(AsHandle(file), buffer, size, &got, nullptr);
  *done = got;
  return ok ? FileError::None : FromLastError();
}

FileError Write(NativeFile file, const void* data, std::uint32_t size, std::uint32_t* done) {
  DWORD put = 0;
  const BOOL ok = WriteFile(AsHandle(file), data, size, &put, nullptr);
  *done = put;
  // A failed write still reports the bytes it moved, since *done is set first.
  return ok ? FileError::None : FromLastError();
}

FileError Seek(NativeFile file, std::int64_t offset, SeekOrigin origin, std::uint64_t* position) {
  DWORD method = FILE_BEGIN;
  if (origin == SeekOrigin::Current) method = FILE_CURRENT;
  if (origin == SeekOrigin::End) method = FILE_END;
  LARGE_INTEGER distance;
  // The signed 64-bit distance allows steps backwards from the current position or the end.
  distance.QuadPart = offset;
  LARGE_INTEGER result;
  if (!SetFilePointerEx(AsHandle(file), distance, &result, method)) return FromLastError();
  if (position != nullptr) *position = static_cast<std::uint64_t>(result.QuadPart);
  return FileError::None;
}

FileError Size(NativeFile file, std::uint64_t* size) {
  LARGE_INTEGER result;
  if (!GetFileSizeEx(AsHandle(file), &result)) return FromLastError();
  *size = static_cast<std::uint64_t>(result.QuadPart);
  return FileError::None;
}

// FlushFileBuffers needs a handle opened with write access.
FileError Flush(NativeFile file) { return FlushFileBuffers(AsHandle(file)) ? FileError::None : FromLastError(); }

FileError Remove(const std::wstring& path) { return DeleteFileW(path.c_str()) ? FileError::None : FromLastError(); }

FileError Move(const std::wstring& from, const std::wstring& to) {
  // MoveFileW refuses an existing file as the target, which gives AlreadyExists.
  return MoveFileW(from.c_str(), to.c_str()) ? FileError::None : FromLastError();
}

FileError CreateDirectoryAt(const std::wstring& path) {
  return CreateDirectoryW(path.c_str(), nullptr) ? FileError::None : FromLastError();
}

FileError Attributes(const std::wstring& path, FileAttributes* attributes) {
  *attributes = FileAttributes{};
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
    const FileError error = FromLastError();
    // A missing file or folder is an answer, not a failure: the result is None with exists left
    // false.
    return error == FileError::NotFound || error == FileError::PathNotFound ? FileError::None : error;
  }
  attributes->exists = true;
  attributes->directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  attributes->readOnly = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  // The system splits the size into two 32-bit halves. For 5368709120 bytes the high half is 1 and
  // the low half 1073741824. The cast must come before the shift, which would otherwise be done in
  // 32 bits.
  attributes->size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  attributes->writeTime =
      (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
  return FileError::None;
}

FileError Replace(const std::wstring& from, const std::wstring& to) {
  // Without MOVEFILE_COPY_ALLOWED a target on another volume fails instead of being copied piece
  // by piece. MOVEFILE_WRITE_THROUGH delays the return until the move has reached the disk.
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? FileError::None
             : FromLastError();
}

FileError WriteTime(NativeFile file, std::uint64_t* fileTime) {
  FILETIME written;
  if (!GetFileTime(AsHandle(file), nullptr, nullptr, &written)) {
    *fileTime = 0;
    return FromLastError();
  }
  *fileTime = (static_cast<std::uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
  return FileError::None;
}

OVERLAPPED* AsOverlapped(NativeAsync async) { return reinterpret_cast<OVERLAPPED*>(async); }

FileError CreateAsync(NativeAsync* async) {
  auto* record = new OVERLAPPED{};
  // The second argument, FALSE, makes the event auto-reset, so a completed wait leaves it ready
  // for the next transfer; the third makes it start unsignalled.
  record->hEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (record->hEvent == nullptr) {
    // Taken before the delete, which could change the last error.
    const FileError error = FromLastError();
    delete record;
    *async = kNoNativeAsync;
    return error;
  }
  *async = reinterpret_cast<NativeAsync>(record);
  return FileError::None;
}

// The system writes to the record while a transfer runs, so a pending one must be waited for
// first. kNoNativeAsync is accepted and does nothing.
void DestroyAsync(NativeAsync async) {
  OVERLAPPED* record = AsOverlapped(async);
  if (record == nullptr) return;
  CloseHandle(record->hEvent);
  delete record;
}

// The end of the file reached by an asynchronous read is a short transfer.
FileError AsyncOutcome(BOOL ok, DWORD moved, std::uint32_t* done, bool* pending) {
  *done = moved;
  *pending = false;
  if (ok) return FileError::None;
  const DWORD error = GetLastError();
  // A transfer that was started but not finished also comes back as a failed call. It is reported
  // as success with *pending set, and the caller gets the count from WaitAsync.
  if (error == ERROR_IO_PENDING) {
    *pending = true;
    return FileError::None;
  }
  if (error == ERROR_HANDLE_EOF) return FileError::None;
  return FromLastError();
}

// An overlapped handle has no file position of its own to use, so each transfer carries its offset
// in two halves: 0x123456789 becomes Offset 0x23456789 and OffsetHigh 1.
void PlaceAt(OVERLAPPED* record, std::uint64_t offset) {
  record->Offset = static_cast<DWORD>(offset);
  record->OffsetHigh = static_cast<DWORD>(offset >> 32);
}

FileError ReadAt(NativeFile file, NativeAsync async, std::uint64_t offset, void* buffer, std::uint32_t size,
                 std::uint32_t* done, bool* pending) {
  // One record serves one transfer at a time, because placing the next offset overwrites the
  // fields of the current one.
  OVERLAPPED* record = AsOverlapped(async);
  PlaceAt(record, offset);
  DWORD got = 0;
  const BOOL ok = ReadFile(AsHandle(file), buffer, size, &got, record);
  return AsyncOutcome(ok, got, done, pending);
}

FileError WriteAt(NativeFile file, NativeAsync async, std::uint64_t offset, const void* data, std::uint32_t size,
                  std::uint32_t* done, bool* pending) {
  OVERLAPPED* record = AsOverlapped(async);
  PlaceAt(record, offset);
  DWORD put = 0;
  const BOOL ok = WriteFile(AsHandle(file), data, size, &put, record);
  return AsyncOutcome(ok, put, done, pending);
}

FileError WaitAsync(NativeFile file, NativeAsync async, std::uint32_t* done) {
  DWORD moved = 0;
  // TRUE blocks until the transfer has finished.
  const BOOL ok = GetOverlappedResult(AsHandle(file), AsOverlapped(async), &moved, TRUE);
  *done = moved;
  // A read that met the end of the file counts as a short transfer here too, matching
  // AsyncOutcome.
  if (ok || GetLastError() == ERROR_HANDLE_EOF) return FileError::None;
  return FromLastError();
}

FileError FullPath(const std::wstring& path, std::wstring* full) {
  // With no buffer the call returns the size needed including the terminating null; with one that
  // is large enough it returns the length without it. "C:\a.txt" gives 9 here and 8 below.
  const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return FromLastError();
  std::wstring buffer(needed, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), needed, buffer.data(), nullptr);
  if (length == 0 || length >= needed) return FromLastError();
  // Drops the place of the terminating null, which would otherwise count as part of the string.
  buffer.resize(length);
  *full = std::move(buffer);
  return FileError::None;
}

}  // namespace

FileError LastFileError() noexcept { return FromLastError(); }

const NativeFileCalls& DefaultFileSystemCalls() noexcept {
  // Matched to the fields of NativeFileCalls by position, so a new field needs its entry at the
  // same place here and in the other backend.
  static const NativeFileCalls calls{Open,       Close,       Read,         Write,     Seek,    Size,
                                     Flush,      Remove,      Move,         CreateDirectoryAt,  Attributes,
                                     Replace,    WriteTime,   CreateAsync,  DestroyAsync,       ReadAt,
                                     WriteAt,    WaitAsync,   FullPath};
  return calls;
}
