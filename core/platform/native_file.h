#pragma once
// The file system calls of the portable libraries. Every call goes through
// the table FileSystemCalls(), so that tests can inject failures (a full
// disk, a short read, a locked file) by replacing single entries.

#include <cstdint>
#include <string>

// What went wrong, in terms the program's file statuses are made from.
enum class FileError : std::uint8_t {
  None,
  NotFound,          // the file does not exist
  PathNotFound,      // a folder of the path does not exist
  AccessDenied,
  SharingViolation,  // another process holds the file
  AlreadyExists,
  DiskFull,
  WriteProtected,
  NotReady,          // no medium in the drive
  DeviceRemoved,
  NetworkLost,
  OutOfMemory,
  Interrupted,
  InvalidName,
  Other,
};

using NativeFile = std::intptr_t;
inline constexpr NativeFile kNoNativeFile = -1;

// The record of one asynchronous transfer (the system's overlapped record
// with its own auto-reset event on Windows).
using NativeAsync = std::intptr_t;
inline constexpr NativeAsync kNoNativeAsync = 0;

enum class FileAccess : std::uint8_t { Read, Write, ReadWrite };

enum class FileDisposition : std::uint8_t {
  OpenExisting,  // fails with NotFound when missing
  CreateAlways,  // creates or truncates
  CreateNew,     // fails with AlreadyExists when present
  OpenAlways,    // opens or creates
};

enum class SeekOrigin : std::uint8_t { Begin, Current, End };

enum class FileAccessPattern : std::uint8_t { Default, Sequential, Random };

struct FileOpenRequest {
  FileAccess access = FileAccess::Read;
  FileDisposition disposition = FileDisposition::OpenExisting;
  bool shareWrite = false;  // let other openers write too (reading is always shared)
  bool exclusive = false;   // nobody else may open the file while it is open (Windows)
  FileAccessPattern pattern = FileAccessPattern::Default;
  bool overlapped = false;  // transfers go through readAt / writeAt only
};

struct FileAttributes {
  bool exists = false;
  bool directory = false;
  bool readOnly = false;
  std::uint64_t size = 0;
  std::uint64_t writeTime = 0;  // a FILETIME value, as writeTime gives it
};

struct NativeFileCalls {
  FileError (*open)(const std::wstring& path, const FileOpenRequest& request, NativeFile* file);
  FileError (*close)(NativeFile file);
  // Reads up to size bytes; *done is less than size only at the end of the file.
  FileError (*read)(NativeFile file, void* buffer, std::uint32_t size, std::uint32_t* done);
  FileError (*write)(NativeFile file, const void* data, std::uint32_t size, std::uint32_t* done);
  FileError (*seek)(NativeFile file, std::int64_t offset, SeekOrigin origin, std::uint64_t* position);
  FileError (*size)(NativeFile file, std::uint64_t* size);
  FileError (*flush)(NativeFile file);
  FileError (*remove)(const std::wstring& path);
  // Fails when the target exists.
  FileError (*move)(const std::wstring& from, const std::wstring& to);
  FileError (*createDirectory)(const std::wstring& path);
  FileError (*attributes)(const std::wstring& path, FileAttributes* attributes);
  // Moves from over to, replacing an existing target in one step.
  FileError (*replace)(const std::wstring& from, const std::wstring& to);
  // The last-write time as a FILETIME value: 100 ns units since 1601, UTC.
  FileError (*writeTime)(NativeFile file, std::uint64_t* fileTime);

  // Asynchronous transfers on files opened with FileOpenRequest::overlapped.
  FileError (*createAsync)(NativeAsync* async);
  void (*destroyAsync)(NativeAsync async);
  // Start a transfer at offset. When it finishes at once, *pending is false
  // and *done holds the bytes moved; otherwise the buffer must stay valid
  // until waitAsync has returned.
  FileError (*readAt)(NativeFile file, NativeAsync async, std::uint64_t offset, void* buffer, std::uint32_t size,
                      std::uint32_t* done, bool* pending);
  FileError (*writeAt)(NativeFile file, NativeAsync async, std::uint64_t offset, const void* data,
                       std::uint32_t size, std::uint32_t* done, bool* pending);
  // Waits for the pending transfer of async and reports its outcome.
  FileError (*waitAsync)(NativeFile file, NativeAsync async, std::uint32_t* done);

  // The absolute form of a path, relative ones taken from the current folder.
  FileError (*fullPath)(const std::wstring& path, std::wstring* full);
};

// The error of the calling thread's last failed system call.
FileError LastFileError() noexcept;

// The table in use; tests replace entries and put the defaults back after.
NativeFileCalls& FileSystemCalls() noexcept;
const NativeFileCalls& DefaultFileSystemCalls() noexcept;

// Replaces the table for the lifetime of the object and restores it after.
class ScopedFileSystemCalls {
 public:
  explicit ScopedFileSystemCalls(const NativeFileCalls& calls) : saved_(FileSystemCalls()) {
    FileSystemCalls() = calls;
  }
  ~ScopedFileSystemCalls() { FileSystemCalls() = saved_; }
  ScopedFileSystemCalls(const ScopedFileSystemCalls&) = delete;
  ScopedFileSystemCalls& operator=(const ScopedFileSystemCalls&) = delete;

 private:
  NativeFileCalls saved_;
};

// Writes all of data, or reports why not (a short write is DiskFull).
FileError WriteAll(NativeFile file, const void* data, std::size_t size);
// Reads exactly size bytes; a short read is FileError::Other with *done set.
FileError ReadExactly(NativeFile file, void* buffer, std::size_t size, std::size_t* done = nullptr);
