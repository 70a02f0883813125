/*
 * Drives the file call table against real files in a temporary folder, then swaps single entries
 * of the table for fakes to see how the read and write helpers handle a troubled disk. The tests
 * reach the disk through FileSystemCalls(), whose current table ScopedFileSystemCalls replaces for
 * the length of a block. Results come back as FileError values with the data in out parameters, so
 * a check usually looks at both.
 */
#include "core/platform/native_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/text/utf8.h"
#include "tests/support/temp_folder.h"

namespace {

using tarvik_test::TempFolder;

// The EXPECT does not stop the caller, so after a failed open the returned handle is whatever the
// call left in file, which starts as kNoNativeFile.
NativeFile OpenOrFail(const std::wstring& path, FileAccess access, FileDisposition disposition) {
  NativeFile file = kNoNativeFile;
  EXPECT_EQ(FileSystemCalls().open(path, {access, disposition}, &file), FileError::None);
  return file;
}

TEST(NativeFile, WritesReadsSeeksAndMeasures) {
  TempFolder folder;
  const std::wstring path = folder.Path(L"data.bin");
  NativeFile file = OpenOrFail(path, FileAccess::ReadWrite, FileDisposition::CreateNew);
  // ASSERT rather than EXPECT, because the steps below have no meaning without an open handle.
  ASSERT_NE(file, kNoNativeFile);
  const std::string text = "0123456789";
  EXPECT_EQ(WriteAll(file, text.data(), text.size()), FileError::None);
  std::uint64_t size = 0;
  EXPECT_EQ(FileSystemCalls().size(file, &size), FileError::None);
  EXPECT_EQ(size, 10u);

  std::uint64_t position = 0;
  // Offsets from the end are negative to go back: 10 bytes minus 4 puts the position at 6, which
  // leaves "6789" to read.
  EXPECT_EQ(FileSystemCalls().seek(file, -4, SeekOrigin::End, &position), FileError::None);
  EXPECT_EQ(position, 6u);
  char tail[8] = {};
  std::uint32_t done = 0;
  // Asks for 8 bytes where 4 remain; done, not the return value, tells how much of the buffer is
  // filled.
  EXPECT_EQ(FileSystemCalls().read(file, tail, sizeof tail, &done), FileError::None);
  EXPECT_EQ(done, 4u) << "a read at the end of the file is short, not an error";
  EXPECT_EQ(std::string(tail, done), "6789");
  EXPECT_EQ(FileSystemCalls().flush(file), FileError::None);
  EXPECT_EQ(FileSystemCalls().close(file), FileError::None);

  FileAttributes attributes;
  EXPECT_EQ(FileSystemCalls().attributes(path, &attributes), FileError::None);
  EXPECT_TRUE(attributes.exists);
  EXPECT_FALSE(attributes.directory);
  EXPECT_EQ(attributes.size, 10u);
}

TEST(NativeFile, ReportsMissingFilesFoldersAndExistingTargets) {
  TempFolder folder;
  // Shared by the failing opens below; the check after the first one shows that a failure leaves
  // no handle in it.
  NativeFile file = kNoNativeFile;
  EXPECT_EQ(FileSystemCalls().open(folder.Path(L"missing.bin"), {}, &file), FileError::NotFound);
  EXPECT_EQ(file, kNoNativeFile);
  // A missing folder on the way has its own error, distinct from the missing file in an existing
  // folder above.
  EXPECT_EQ(FileSystemCalls().open(folder.Path(L"no-such-folder\\x.bin"), {}, &file), FileError::PathNotFound);
  EXPECT_EQ(FileSystemCalls().remove(folder.Path(L"missing.bin")), FileError::NotFound);

  const std::wstring first = folder.Path(L"first.bin");
  const std::wstring second = folder.Path(L"second.bin");
  for (const auto& path : {first, second}) {
    // CreateAlways with an immediate close leaves two closed files, so the name clashes below come
    // from existing entries and not from open handles.
    NativeFile created = OpenOrFail(path, FileAccess::Write, FileDisposition::CreateAlways);
    FileSystemCalls().close(created);
  }
  EXPECT_EQ(FileSystemCalls().open(first, {FileAccess::Write, FileDisposition::CreateNew}, &file),
            FileError::AlreadyExists);
  EXPECT_EQ(FileSystemCalls().move(first, second), FileError::AlreadyExists) << "a move never replaces";
  // Taking the target away makes the very same move succeed, which shows that the existing name
  // was the only obstacle.
  EXPECT_EQ(FileSystemCalls().remove(second), FileError::None);
  EXPECT_EQ(FileSystemCalls().move(first, second), FileError::None);
  FileAttributes attributes;
  // The return value is left unchecked here; what counts is that the moved file's old name is
  // reported as not existing.
  FileSystemCalls().attributes(first, &attributes);
  EXPECT_FALSE(attributes.exists);
  FileSystemCalls().attributes(folder.Path(L""), &attributes);
  EXPECT_TRUE(attributes.directory);
}

TEST(NativeFile, NonAsciiNamesRoundTrip) {
  TempFolder folder;
  // One letter from Latin-1 and one symbol beyond it, so the name survives neither an ASCII nor a
  // Latin-1 conversion on its way.
  const std::wstring path = folder.Path(L"K\u00f6ln \u266b.txt");
  NativeFile file = OpenOrFail(path, FileAccess::Write, FileDisposition::CreateNew);
  FileSystemCalls().close(file);
  FileAttributes attributes;
  EXPECT_EQ(FileSystemCalls().attributes(path, &attributes), FileError::None);
  EXPECT_TRUE(attributes.exists);
}

// The call table lets tests stand in for a failing disk.
FileError FullDiskWrite(NativeFile, const void*, std::uint32_t size, std::uint32_t* done) {
  *done = size / 2;
  // Success with a short count: offered 16 bytes and then each remainder, it takes 8, 4, 2, 1 and
  // finally 0, since 1 / 2 is 0.
  return FileError::None;
}
FileError ZeroProgressWrite(NativeFile, const void*, std::uint32_t, std::uint32_t* done) {
  *done = 0;
  return FileError::None;
}
// Hands out at most 3 bytes a call and fails on the call that asks for 3 or fewer, yet still
// reports those bytes as done. The buffer is left untouched.
FileError ShortRead(NativeFile, void*, std::uint32_t size, std::uint32_t* done) {
  *done = size > 3 ? 3 : size;
  return size > 3 ? FileError::None : FileError::Interrupted;
}

TEST(NativeFile, InjectedFailuresReachTheCaller) {
  char buffer[16] = {};
  {
    // Starts from a copy of the defaults, so the other entries stay real. The fakes ignore the
    // handle, which is why kNoNativeFile will do.
    NativeFileCalls calls = DefaultFileSystemCalls();
    calls.write = ZeroProgressWrite;
    ScopedFileSystemCalls scope(calls);
    EXPECT_EQ(WriteAll(kNoNativeFile, buffer, sizeof buffer), FileError::DiskFull);
  }
  {
    NativeFileCalls calls = DefaultFileSystemCalls();
    calls.write = FullDiskWrite;
    ScopedFileSystemCalls scope(calls);
    EXPECT_EQ(WriteAll(kNoNativeFile, buffer, sizeof buffer), FileError::DiskFull)
        << "progress that ends at zero is a full disk";
  }
  {
    NativeFileCalls calls = DefaultFileSystemCalls();
    calls.read = ShortRead;
    ScopedFileSystemCalls scope(calls);
    std::size_t done = 0;
    // Five bytes take two calls: 3 with success, then the last 2 together with Interrupted. The
    // error is passed on although the count is complete, and the bytes of the failing call are
    // counted.
    EXPECT_EQ(ReadExactly(kNoNativeFile, buffer, 5, &done), FileError::Interrupted);
    EXPECT_EQ(done, 5u);
  }
  EXPECT_EQ(FileSystemCalls().write, DefaultFileSystemCalls().write) << "the defaults are back";
}

}  // namespace
