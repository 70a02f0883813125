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
      {FileError::PathNotFound, kFileFailed},
      {FileError::AccessDenied, kFileInaccessible},
      {FileError::SharingViolation, kFileLocked},
      {FileError::AlreadyExists, kFileFailed},
      {FileError::DiskFull, kFileDiskFull},
      {FileError::WriteProtected, kFileWriteProtected},
      {FileError::NotReady, kFileDiskNotAvailable},
      {FileError::DeviceRemoved, kFileDeviceRemoved},
      {FileError::NetworkLost, kFileNetworkLost},
      {FileError::OutOfMemory, kFileFailed},
      {FileError::Interrupted, kFileInterrupted},
      {FileError::InvalidName, kFileFailed},
      {FileError::Other, kFileFailed},
  };
  for (const auto& c : cases) EXPECT_EQ(StatusFromFileError(c.error), c.status) << static_cast<int>(c.error);
}

TEST(FileStatus, TextsExistForTheDescribedCodesOnly) {
  EXPECT_EQ(FileStatusText(kFileCorrupt), L"File is corrupt.");
  EXPECT_EQ(FileStatusText(kFileLocked), L"File is locked by another process.");
  EXPECT_EQ(FileStatusText(kFileOutOfMemory), L"Out of memory.");
  for (FileStatus status = -999; status <= -987; ++status) EXPECT_FALSE(FileStatusText(status).empty()) << status;
  for (FileStatus status : {kFileOk, kFileCancelled, kFileFailed, kFileNewerVersion, -1}) {
    EXPECT_TRUE(FileStatusText(status).empty()) << status;
  }
  EXPECT_EQ(WorseStatus(kFileFailed, kFileDiskFull), kFileDiskFull);
  EXPECT_TRUE(Succeeded(1));
  EXPECT_FALSE(Succeeded(kFileNewerVersion));
}

}  // namespace
