#include "core/files/file_handle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

using tarvik_test::TempFolder;
using tarvik_test::WriteFileBytes;

std::uint64_t PositionOf(const FileHandle& file) {
  std::uint64_t position = 0;
  EXPECT_EQ(file.GetPosition(&position), kFileOk);
  return position;
}

TEST(FileHandle, MissingFileAndMissingFolderHaveTheirStatuses) {
  TempFolder folder;
  FileHandle missing(folder.Path(L"missing.bin"));
  EXPECT_EQ(missing.Open(kFileReadOnly), kFileNotFound);
  EXPECT_FALSE(missing.IsOpen());
  FileHandle inMissingFolder(folder.Path(L"nowhere\\missing.bin"));
  EXPECT_EQ(inMissingFolder.Open(kFileReadOnly), kFileFolderNotFound);
}

TEST(FileHandle, ReadsExactCountsAndReportsShortReads) {
  TempFolder folder;
  const std::wstring path = folder.Path(L"five.bin");
  WriteFileBytes(path, "abcde");
  FileHandle file(path);
  ASSERT_EQ(file.Open(kFileReadOnly), kFileOk);
  EXPECT_EQ(file.Open(kFileReadOnly), kFileOk) << "opening an open handle changes nothing";
  char buffer[10] = {};
  EXPECT_EQ(file.Read(buffer, 10), kFileFailed);
  EXPECT_EQ(file.Seek(1), kFileOk);
  EXPECT_EQ(file.Read(buffer, 3), kFileOk);
  EXPECT_EQ(std::string(buffer, 3), "bcd");
  EXPECT_EQ(file.Close(), kFileOk);
  EXPECT_EQ(file.Read(buffer, 1), kFileFailed) << "a closed handle";
  EXPECT_EQ(file.Seek(0), kFileFailed);
  EXPECT_EQ(file.Close(kFileCorrupt), kFileCorrupt) << "closing passes the given status on";
}

TEST(FileHandle, TextModeHandlesTheByteOrderMark) {
  TempFolder folder;
  const struct {
    std::string content;
    std::uint64_t dataStart;
    std::uint64_t position;
  } cases[] = {
      {"\xEF\xBB\xBF", 3, 3},
      {"\xEF\xBB\xBFtext", 3, 3},
      {"text", 0, 0},
      {"ab", 0, 0},
      {"", 0, 0},
  };
  for (const auto& c : cases) {
    const std::wstring path = folder.Path(L"text.txt");
    WriteFileBytes(path, c.content);
    for (std::uint32_t mode : {0u, static_cast<std::uint32_t>(kFileOverlapped)}) {
      FileHandle file(path);
      ASSERT_EQ(file.Open(kFileReadOnly | kFileText | mode), kFileOk);
      EXPECT_EQ(file.DataStart(), c.dataStart) << c.content;
      EXPECT_EQ(PositionOf(file), c.position) << c.content;
    }
  }

  const std::wstring created = folder.Path(L"created.txt");
  FileHandle file(created);
  ASSERT_EQ(file.Create(kFileText), kFileOk);
  EXPECT_EQ(file.DataStart(), 0u);
  EXPECT_EQ(PositionOf(file), 3u);
  std::uint64_t size = 0;
  EXPECT_EQ(file.GetSize(&size), kFileOk);
  EXPECT_EQ(size, 3u);
}

TEST(FileHandle, WriteTimeIsRecentAndHasText) {
  TempFolder folder;
  const std::wstring path = folder.Path(L"stamp.bin");
  WriteFileBytes(path, "x");
  FileHandle file(path);
  std::uint64_t time = 1;
  EXPECT_EQ(file.GetWriteTime(&time), kFileFailed);
  EXPECT_EQ(time, 0u);
  ASSERT_EQ(file.Open(kFileReadOnly), kFileOk);
  EXPECT_EQ(file.GetWriteTime(&time), kFileOk);
  // Some time after 2020 (FILETIME of 2020-01-01 is 132223104000000000).
  EXPECT_GT(time, 132223104000000000ull);
  std::wstring text;
  EXPECT_EQ(file.GetWriteTimeText(&text), kFileOk);
  EXPECT_FALSE(text.empty());
}

TEST(FileHandle, OverlappedTransfersKeepTheirOwnPosition) {
  TempFolder folder;
  const std::wstring path = folder.Path(L"overlapped.bin");
  {
    FileHandle file(path);
    ASSERT_EQ(file.Create(kFileOverlapped), kFileOk);
    EXPECT_EQ(file.Write("0123", 4), kFileOk);
    EXPECT_EQ(file.Write("4567", 4), kFileOk);
    EXPECT_EQ(PositionOf(file), 8u);
    EXPECT_EQ(file.Close(), kFileOk);
  }
  FileHandle file(path);
  ASSERT_EQ(file.Open(kFileReadOnly | kFileOverlapped), kFileOk);
  char buffer[4] = {};
  EXPECT_EQ(file.Seek(2), kFileOk);
  EXPECT_EQ(file.Read(buffer, 4), kFileOk);
  EXPECT_EQ(file.Close(), kFileOk);  // waits for the read
  EXPECT_EQ(std::string(buffer, 4), "2345");
}

// Stand-ins for a disk whose overlapped transfers fail after they started.
FileError StartPendingWrite(NativeFile, NativeAsync, std::uint64_t, const void*, std::uint32_t, std::uint32_t* done,
                            bool* pending) {
  *done = 0;
  *pending = true;
  return FileError::None;
}
FileError FailWhenWaited(NativeFile, NativeAsync, std::uint32_t* done) {
  *done = 0;
  return FileError::DiskFull;
}
FileError FinishShort(NativeFile, NativeAsync, std::uint32_t* done) {
  *done = 1;
  return FileError::None;
}

TEST(FileHandle, AFailedPendingTransferIsReported) {
  TempFolder folder;
  NativeFileCalls calls = DefaultFileSystemCalls();
  calls.writeAt = StartPendingWrite;
  calls.waitAsync = FailWhenWaited;
  ScopedFileSystemCalls scope(calls);
  {
    FileHandle file(folder.Path(L"pending.bin"));
    ASSERT_EQ(file.Create(kFileOverlapped), kFileOk);
    EXPECT_EQ(file.Write("abcd", 4), kFileOk) << "still running";
    EXPECT_EQ(file.Write("efgh", 4), kFileDiskFull) << "the next operation reports it";
    EXPECT_EQ(file.Write("ijkl", 4), kFileOk);
    EXPECT_EQ(file.Close(), kFileDiskFull) << "so does the close";
  }
  FileSystemCalls().waitAsync = FinishShort;
  FileHandle file(folder.Path(L"short.bin"));
  ASSERT_EQ(file.Create(kFileOverlapped), kFileOk);
  EXPECT_EQ(file.Write("abcd", 4), kFileOk);
  EXPECT_EQ(file.Close(kFileOk), kFileFailed) << "a short pending transfer";
}

FileError FailWrite(NativeFile, const void*, std::uint32_t, std::uint32_t* done) {
  *done = 0;
  return FileError::WriteProtected;
}
FileError ShortWrite(NativeFile, const void*, std::uint32_t size, std::uint32_t* done) {
  *done = size - 1;
  return FileError::None;
}
FileError FailClose(NativeFile file) {
  DefaultFileSystemCalls().close(file);
  return FileError::NetworkLost;
}

TEST(FileHandle, WriteAndCloseFailuresReachTheCaller) {
  TempFolder folder;
  NativeFileCalls calls = DefaultFileSystemCalls();
  calls.write = FailWrite;
  calls.close = FailClose;
  ScopedFileSystemCalls scope(calls);
  FileHandle file(folder.Path(L"w.bin"));
  ASSERT_EQ(file.Create(0), kFileOk);
  EXPECT_EQ(file.Write("x", 1), kFileWriteProtected);
  // A write that stops short is asked for the rest: one that puts down
  // nothing more is a full disk.
  FileSystemCalls().write = ShortWrite;
  EXPECT_EQ(file.Write("xy", 2), kFileDiskFull);
  EXPECT_EQ(file.Close(kFileFailed), kFileNetworkLost) << "the more negative status wins";
  EXPECT_FALSE(file.IsOpen());
}

}  // namespace
