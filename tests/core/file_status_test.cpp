#include "core/files/file_status.h"

#include <gtest/gtest.h>

namespace {

TEST(FileStatus, EveryFileErrorMapsToItsStatus) {
  const struct {
    FileError error;
    FileStatus status;
  } cases[] = {
      {FileError::None, kFileOk},
      {FileError::NotFound, kFileNotFound},
      {FileError::PathNotFound, kFileFolderNotFound},
      {FileError::AccessDenied, kFileInaccessible},
      {FileError::SharingViolation, kFileLocked},
      {FileError::AlreadyExists, kFileFailed},
      {FileError::DiskFull, kFileDiskFull},
      {FileError::WriteProtected, kFileWriteProtected},
      {FileError::NotReady, kFileDiskNotAvailable},
      {FileError::DeviceRemoved, kFileDeviceRemoved},
      {FileError::NetworkLost, kFileNetworkLost},
      {FileError::OutOfMemory, kFileOutOfMemory},
      {FileError::Interrupted, kFileInterrupted},
      {FileError::InvalidName, kFileFailed},
      {FileError::Other, kFileFailed},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StatusFromFileError(c.error), c.status) << static_cast<int>(c.error);
    EXPECT_EQ(StatusOfFailure(c.error), c.error == FileError::None ? kFileFailed : c.status)
        << "a failed call is never a success";
  }
}

TEST(FileStatus, TextsExistForTheDescribedCodesOnly) {
  EXPECT_EQ(FileStatusText(kFileCorrupt), L"File is corrupt.");
  EXPECT_EQ(FileStatusText(kFileLocked), L"File is locked by another process.");
  EXPECT_EQ(FileStatusText(kFileOutOfMemory), L"Out of memory.");
  EXPECT_EQ(FileStatusText(kFileMarkedReadOnly), L"File is read-only.");
  EXPECT_EQ(FileStatusText(kFileFolderNotFound), L"Folder was not found.");
  for (FileStatus status = -999; status <= -987; ++status) EXPECT_FALSE(FileStatusText(status).empty()) << status;
  for (FileStatus status : {kFileOk, kFileCancelled, kFileFailed, kFileNewerVersion, -1}) {
    EXPECT_TRUE(FileStatusText(status).empty()) << status;
  }
  EXPECT_EQ(WorseStatus(kFileFailed, kFileDiskFull), kFileDiskFull);
  EXPECT_TRUE(Succeeded(1));
  EXPECT_FALSE(Succeeded(kFileNewerVersion));
}

}  // namespace
