// Host backend of the file calls. Paths are the program's wide strings; they
// are passed to the system as UTF-8, with backslashes taken as separators so
// that paths built the Windows way work here too.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/files/path_utils.h"
#include "core/platform/native_file.h"
#include "core/platform/posix_path.h"
#include "core/text/utf8.h"

// Replacing single bytes after the conversion is enough: in UTF-8 a backslash byte never occurs
// inside a longer sequence.
std::string PosixPath(const std::wstring& path) {
  std::string narrow = ToUtf8(path);
  for (char& c : narrow) {
    if (c == '\\') c = '/';
  }
  return narrow;
}

namespace {

// Folds errno into the portable errors; codes not listed become Other. ENOENT alone cannot tell a
// missing file from a missing folder, so callers that hold the path ask MissingFileOrFolder
// instead.
FileError FromErrno(int error) {
  switch (error) {
    case 0: return FileError::None;
    case ENOENT: return FileError::NotFound;
    case ENOTDIR: return FileError::PathNotFound;
    case EACCES:
    case EPERM:
    // Opening a folder for writing gives EISDIR, which is reported like a refused access.
    case EISDIR: return FileError::AccessDenied;
    case EBUSY:
    case ETXTBSY: return FileError::SharingViolation;
    case EEXIST: return FileError::AlreadyExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FileError::DiskFull;
    case EROFS: return FileError::WriteProtected;
    case ENXIO:
    case ENODEV: return FileError::DeviceRemoved;
    case ENOMEM: return FileError::OutOfMemory;
    case EINTR: return FileError::Interrupted;
    case ENAMETOOLONG:
    case EINVAL: return FileError::InvalidName;
    default: return FileError::Other;
  }
}

// A missing folder on the way to the file reads as PathNotFound, as on Windows.
FileError MissingFileOrFolder(const std::string& path) {
  const auto slash = path.find_last_of('/');
  // With no slash, or only the leading one, the parent is the current folder or the root, so there
  // is no folder to look up. For "songs/a.wav" the lookup below is for "songs".
  if (slash == std::string::npos || slash == 0) return FileError::NotFound;
  struct stat folder {};
  return stat(path.substr(0, slash).c_str(), &folder) == 0 ? FileError::NotFound : FileError::PathNotFound;
}

// Only access and disposition shape the call here; the sharing, pattern and overlapped fields of
// the request have no effect in this backend.
FileError Open(const std::wstring& path, const FileOpenRequest& request, NativeFile* file) {
  // Keeps the descriptor from being inherited by a program started through exec.
  int flags = O_CLOEXEC;
  switch (request.access) {
    case FileAccess::Read: flags |= O_RDONLY; break;
    case FileAccess::Write: flags |= O_WRONLY; break;
    case FileAccess::ReadWrite: flags |= O_RDWR; break;
  }
  switch (request.disposition) {
    case FileDisposition::OpenExisting: break;
    case FileDisposition::CreateAlways: flags |= O_CREAT | O_TRUNC; break;
    // O_EXCL makes the existence check and the creation one step; a present file gives EEXIST,
    // thus AlreadyExists.
    case FileDisposition::CreateNew: flags |= O_CREAT | O_EXCL; break;
    case FileDisposition::OpenAlways: flags |= O_CREAT; break;
  }
  const std::string systemPath = PosixPath(path);
  // The mode counts only when a file is created, and the process's umask still takes bits away
  // from it.
  const int fd = ::open(systemPath.c_str(), flags, 0666);
  if (fd < 0) {
    *file = kNoNativeFile;
    return errno == ENOENT ? MissingFileOrFolder(systemPath) : FromErrno(errno);
  }
  *file = fd;
  return FileError::None;
}

FileError Close(NativeFile file) { return ::close(static_cast<int>(file)) == 0 ? FileError::None : FromErrno(errno); }

// Repeats step, which moves what it can of the bytes from offset total on,
// until all size bytes are moved, the end of the file is met or a call fails.
template <class Step>
FileError TransferAll(std::uint32_t size, std::uint32_t* done, Step step) {
  std::uint32_t total = 0;
  while (total < size) {
    const ssize_t moved = step(total);
    if (moved < 0) {
      // A signal arrived before anything was moved; total is unchanged, so the same piece is tried
      // again.
      if (errno == EINTR) continue;
      *done = total;
      return FromErrno(errno);
    }
    // Ends with None and a *done below size. For reads this is the end of the file; WriteAll turns
    // a count of 0 into DiskFull.
    if (moved == 0) break;
    total += static_cast<std::uint32_t>(moved);
  }
  *done = total;
  return FileError::None;
}

FileError Read(NativeFile file, void* buffer, std::uint32_t size, std::uint32_t* done) {
  return TransferAll(size, done, [&](std::uint32_t total) {
    // The system advances the file position itself, so only the buffer pointer moves by total.
    return ::read(static_cast<int>(file), static_cast<char*>(buffer) + total, size - total);
  });
}

FileError Write(NativeFile file, const void* data, std::uint32_t size, std::uint32_t* done) {
  return TransferAll(size, done, [&](std::uint32_t total) {
    return ::write(static_cast<int>(file), static_cast<const char*>(data) + total, size - total);
  });
}

// The offset may be negative when counted from the current position or the end. A caller that does
// not need the new position passes null.
FileError Seek(NativeFile file, std::int64_t offset, SeekOrigin origin, std::uint64_t* position) {
  int whence = SEEK_SET;
  if (origin == SeekOrigin::Current) whence = SEEK_CUR;
  if (origin == SeekOrigin::End) whence = SEEK_END;
  const off_t result = ::lseek(static_cast<int>(file), static_cast<off_t>(offset), whence);
  if (result < 0) return FromErrno(errno);
  if (position != nullptr) *position = static_cast<std::uint64_t>(result);
  return FileError::None;
}

FileError Size(NativeFile file, std::uint64_t* size) {
  struct stat info {};
  if (::fstat(static_cast<int>(file), &info) != 0) return FromErrno(errno);
  *size = static_cast<std::uint64_t>(info.st_size);
  return FileError::None;
}

FileError Flush(NativeFile file) { return ::fsync(static_cast<int>(file)) == 0 ? FileError::None : FromErrno(errno); }

FileError Remove(const std::wstring& path) {
  const std::string systemPath = PosixPath(path);
  if (::unlink(systemPath.c_str()) == 0) return FileError::None;
  // errno must be read before another system call can change it; MissingFileOrFolder makes one of
  // its own.
  return errno == ENOENT ? MissingFileOrFolder(systemPath) : FromErrno(errno);
}

// Makes a second name for the file and then drops the first, because link refuses an existing
// target where rename would replace it.
FileError Move(const std::wstring& from, const std::wstring& to) {
  const std::string source = PosixPath(from);
  const std::string target = PosixPath(to);
  // Like MoveFileW: an existing target is not replaced.
  if (::link(source.c_str(), target.c_str()) == 0) {
    ::unlink(source.c_str());
    return FileError::None;
  }
  if (errno == EEXIST) return FileError::AlreadyExists;
  // These errors mean that no hard link can be made here, for instance for a folder or on a file
  // system without links, so the move goes on to rename. Any other error is final.
  if (errno != EXDEV && errno != EPERM && errno != ENOTSUP) return FromErrno(errno);
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0) return FileError::AlreadyExists;
  return ::rename(source.c_str(), target.c_str()) == 0 ? FileError::None : FromErrno(errno);
}

FileError CreateDirectoryAt(const std::wstring& path) {
  const std::string systemPath = PosixPath(path);
  if (::mkdir(systemPath.c_str(), 0777) == 0) return FileError::None;
  // The new folder itself is expected to be missing, so ENOENT can only concern the path leading
  // to it.
  return errno == ENOENT ? FileError::PathNotFound : FromErrno(errno);
}

// FILETIME counts 100 ns units from 1601; the epoch of 1970 lies 11644473600 s later.
std::uint64_t FileTimeOf(const struct stat& info) {
  constexpr std::uint64_t kSecondsFrom1601To1970 = 11644473600ull;
  // One second and 500 ns after the 1970 epoch gives 11644473601 * 10000000 + 5 =
  // 116444736010000005.
  return (static_cast<std::uint64_t>(info.st_mtim.tv_sec) + kSecondsFrom1601To1970) * 10000000ull +
         static_cast<std::uint64_t>(info.st_mtim.tv_nsec) / 100;
}

FileError Attributes(const std::wstring& path, FileAttributes* attributes) {
  *attributes = FileAttributes{};
  struct stat info {};
  if (::stat(PosixPath(path).c_str(), &info) != 0) {
    // A missing file is an answer, not a failure: the result is None with exists left false.
    // Callers must therefore test exists as well as the error.
    return errno == ENOENT || errno == ENOTDIR ? FileError::None : FromErrno(errno);
  }
  attributes->exists = true;
  attributes->directory = S_ISDIR(info.st_mode);
  // Looks at the owner's write bit alone, whichever user the process runs as.
  attributes->readOnly = (info.st_mode & S_IWUSR) == 0;
  attributes->size = static_cast<std::uint64_t>(info.st_size);
  attributes->writeTime = FileTimeOf(info);
  return FileError::None;
}

FileError Replace(const std::wstring& from, const std::wstring& to) {
  // rename swaps the target in one step, so other openers see either the old file or the new one.
  // It cannot cross file systems; that failure (EXDEV) comes out as Other.
  return ::rename(PosixPath(from).c_str(), PosixPath(to).c_str()) == 0 ? FileError::None : FromErrno(errno);
}

FileError WriteTime(NativeFile file, std::uint64_t* fileTime) {
  *fileTime = 0;
  struct stat info {};
  if (::fstat(static_cast<int>(file), &info) != 0) return FromErrno(errno);
  *fileTime = FileTimeOf(info);
  return FileError::None;
}

// Transfers here complete at once; the record only marks that there is one.
FileError CreateAsync(NativeAsync* async) {
  *async = 1;
  return FileError::None;
}

// The record is just the number 1, chosen to differ from kNoNativeAsync, so there is nothing to
// free.
void DestroyAsync(NativeAsync) {}

FileError ReadAt(NativeFile file, NativeAsync, std::uint64_t offset, void* buffer, std::uint32_t size,
                 std::uint32_t* done, bool* pending) {
  *pending = false;
  return TransferAll(size, done, [&](std::uint32_t total) {
    // pread takes its own offset and leaves the file position alone, so after a partial transfer
    // both the buffer and the offset must move on by total.
    return ::pread(static_cast<int>(file), static_cast<char*>(buffer) + total, size - total,
                   static_cast<off_t>(offset + total));
  });
}

FileError WriteAt(NativeFile file, NativeAsync, std::uint64_t offset, const void* data, std::uint32_t size,
                  std::uint32_t* done, bool* pending) {
  *pending = false;
  return TransferAll(size, done, [&](std::uint32_t total) {
    return ::pwrite(static_cast<int>(file), static_cast<const char*>(data) + total, size - total,
                    static_cast<off_t>(offset + total));
  });
}

// Nothing is ever pending in this backend; readAt and writeAt have already reported their byte
// counts through their own done.
FileError WaitAsync(NativeFile, NativeAsync, std::uint32_t* done) {
  *done = 0;
  return FileError::None;
}

FileError FullPath(const std::wstring& path, std::wstring* full) {
  // An absolute path is handed back unchanged, with any backslashes still in it.
  if (IsAbsolutePath(path)) {
    *full = path;
    return FileError::None;
  }
  char buffer[4096];
  // A current folder too long for the buffer makes getcwd fail, and the error is passed on.
  if (::getcwd(buffer, sizeof buffer) == nullptr) return FromErrno(errno);
  *full = JoinPath(FromUtf8(buffer), path);
  return FileError::None;
}

}  // namespace

// Meaningful only directly after the failed call, since later calls may overwrite errno.
FileError LastFileError() noexcept { return FromErrno(errno); }

const NativeFileCalls& DefaultFileSystemCalls() noexcept {
  // The entries are matched to the fields of NativeFileCalls by position. Some neighbours in kind
  // share a signature, such as Move and Replace or Size and WriteTime, so a swapped pair would
  // still compile.
  static const NativeFileCalls calls{Open,       Close,       Read,         Write,     Seek,    Size,
                                     Flush,      Remove,      Move,         CreateDirectoryAt,  Attributes,
                                     Replace,    WriteTime,   CreateAsync,  DestroyAsync,       ReadAt,
                                     WriteAt,    WaitAsync,   FullPath};
  return calls;
}
