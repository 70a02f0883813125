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

enum class FileAccess : std::uint8_t { Read, Write, ReadWrite };

enum class FileDisposition : std::uint8_t {
  OpenExisting,  // fails with NotFound when missing
  CreateAlways,  // creates or truncates
  CreateNew,     // fails with AlreadyExists when present
  OpenAlways,    // opens or creates
};

enum class SeekOrigin : std::uint8_t { Begin, Current, End };

struct FileOpenRequest {
  FileAccess access = FileAccess::Read;
  FileDisposition disposition = FileDisposition::OpenExisting;
  bool shareWrite = false;  // let other openers write too (reading is always shared)
};

struct FileAttributes {
  bool exists = false;
  bool directory = false;
  bool readOnly = false;
  std::uint64_t size = 0;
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
};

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
