#include "core/files/file_status.h"

std::wstring_view FileStatusText(FileStatus status) {
  switch (status) {
    case kFileFolderNotFound: return L"Folder was not found.";
    case kFileMarkedReadOnly: return L"File is read-only.";
    case kFileCutShort: return L"File ends early: only the data that is there was read.";
    case kFileUnsupported: return L"File is using an unsupported format.";
    case kFileCorrupt: return L"File is corrupt.";
    case kFileCannotWrite: return L"File cannot be written.";
    case kFileInaccessible: return L"File is inaccessible.";
    case kFileLocked: return L"File is locked by another process.";
    case kFileNotFound: return L"File was not found.";
    case kFileInterrupted: return L"File transfer was interrupted.";
    case kFileDiskFull: return L"Not enough free space on disk.";
    case kFileWriteProtected: return L"Disk is write protected.";
    case kFileDiskNotAvailable: return L"Disk is not available.";
    case kFileDeviceRemoved: return L"Storage device was removed.";
    case kFileNetworkLost: return L"Network connection was lost.";
    case kFileOutOfMemory: return L"Out of memory.";
    default: return {};
  }
}

FileStatus StatusFromFileError(FileError error) {
  switch (error) {
    case FileError::None: return kFileOk;
    case FileError::NotFound: return kFileNotFound;
    case FileError::PathNotFound: return kFileFolderNotFound;
    case FileError::AccessDenied: return kFileInaccessible;
    case FileError::SharingViolation: return kFileLocked;
    case FileError::DiskFull: return kFileDiskFull;
    case FileError::WriteProtected: return kFileWriteProtected;
    case FileError::NotReady: return kFileDiskNotAvailable;
    case FileError::DeviceRemoved: return kFileDeviceRemoved;
    case FileError::NetworkLost: return kFileNetworkLost;
    case FileError::Interrupted: return kFileInterrupted;
    case FileError::OutOfMemory: return kFileOutOfMemory;
    // An existing target and a bad name have no status of their own.
    case FileError::AlreadyExists:
    case FileError::InvalidName:
    case FileError::Other: return kFileFailed;
  }
  return kFileFailed;
}

FileStatus StatusOfFailure(FileError error) {
  const FileStatus status = StatusFromFileError(error);
  return Succeeded(status) ? kFileFailed : status;
}

FileStatus StatusFromLastError() { return StatusFromFileError(LastFileError()); }
