#pragma once
// The outcome of file and storage operations: 0 for success, a negative code
// for each kind of failure. The success test is that the value is not
// negative. Where two statuses meet, the more negative one wins.

#include <string_view>

#include "core/platform/native_file.h"

using FileStatus = int;

inline constexpr FileStatus kFileOk = 0;
inline constexpr FileStatus kFileNewerVersion = -897;  // a project file of a newer format
inline constexpr FileStatus kFileAlreadyImported = -896;  // the sound file is already in the project
inline constexpr FileStatus kFileFailed = -900;        // no further detail
inline constexpr FileStatus kFileFolderNotFound = -983;  // a folder of the path does not exist
inline constexpr FileStatus kFileMarkedReadOnly = -984;  // the file is marked read-only
inline constexpr FileStatus kFileCutShort = -985;      // the file ends inside a chunk's data
inline constexpr FileStatus kFileCancelled = -986;     // the user cancelled
inline constexpr FileStatus kFileUnsupported = -987;
inline constexpr FileStatus kFileCorrupt = -988;
inline constexpr FileStatus kFileCannotWrite = -989;
inline constexpr FileStatus kFileInaccessible = -990;
inline constexpr FileStatus kFileLocked = -991;
inline constexpr FileStatus kFileNotFound = -992;
inline constexpr FileStatus kFileInterrupted = -993;
inline constexpr FileStatus kFileDiskFull = -994;
inline constexpr FileStatus kFileWriteProtected = -995;
inline constexpr FileStatus kFileDiskNotAvailable = -996;
inline constexpr FileStatus kFileDeviceRemoved = -997;
inline constexpr FileStatus kFileNetworkLost = -998;
inline constexpr FileStatus kFileOutOfMemory = -999;

constexpr bool Succeeded(FileStatus status) { return status >= 0; }
constexpr FileStatus WorseStatus(FileStatus a, FileStatus b) { return a < b ? a : b; }

// The fixed text of a status, empty for success, -986, -900, -897 and
// unknown codes.
std::wstring_view FileStatusText(FileStatus status);

// The one place where the platform's file errors become statuses (each
// back-end turns the system's own error codes into FileError).
FileStatus StatusFromFileError(FileError error);
// The same for a call that failed: never a success, FileError::None
// included (-900).
FileStatus StatusOfFailure(FileError error);

// The status of the calling thread's last failed system call; call it right
// after the call that failed.
FileStatus StatusFromLastError();
