// The fixed texts of the file statuses and the reporting rule of failed
// file operations.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/application/message_queue.h"
#include "program/projects/file_failure_report.h"

namespace {

// AppendFileStatusText works on the message in place: it adds the fixed text of a status, or
// leaves the message alone when the status has none. The cases without a text include numbers
// inside the range of known ones, such as -986 and -985, as well as zero and positive values.
TEST(FileStatusTextReport, EveryStatusWithATextAndTheOnesWithout) {
  struct Case {
    FileStatus status;
    const wchar_t* text;  // null: the message stays as it is
  };
  const Case cases[] = {
      {-999, L"Out of memory."},
      {-998, L"Network connection was lost."},
      {-997, L"Storage device was removed."},
      {-996, L"Disk is not available."},
      {-995, L"Disk is write protected."},
      {-994, L"Not enough free space on disk."},
      {-993, L"File transfer was interrupted."},
      {-992, L"File was not found."},
      {-991, L"File is locked by another process."},
      {-990, L"File is inaccessible."},
      {-989, L"File cannot be written."},
      {-988, L"File is corrupt."},
      {-987, L"File is using an unsupported format."},
      {-984, L"File is read-only."},
      {-983, L"Folder was not found."},
      {-986, nullptr}, {-985, nullptr}, {-900, nullptr}, {-897, nullptr}, {-896, nullptr},
      {-1000, nullptr}, {0, nullptr},   {5, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    std::wstring message = L"Could not open file 'a.tvk'.";
    AppendFileStatusText(message, c.status);
    // A text is set off by one blank line, so status -992 gives the message, two line breaks and
    // "File was not found."
    const std::wstring expected =
        c.text == nullptr ? L"Could not open file 'a.tvk'." : L"Could not open file 'a.tvk'.\n\n" + std::wstring(c.text);
    EXPECT_EQ(message, expected);
  }
}

// Five reports leave two entries. A cancelled operation, kFileOk and the positive status 3 queue
// nothing; the missing file and the newer version do, in the order they were reported.
TEST(FileStatusTextReport, ReportQueuesOneErrorWithTheFileNameOnly) {
  MessageQueue queue([] {});
  ReportFileFailure(queue, kCouldNotOpenFileText, L"C:\\Music\\Loops\\x.fxb", kFileNotFound);
  ReportFileFailure(queue, kCouldNotOpenFileText, L"C:\\Music\\y.tvk", kFileCancelled);  // the user's choice
  ReportFileFailure(queue, kCouldNotOpenFileText, L"C:\\Music\\y.tvk", kFileOk);
  ReportFileFailure(queue, kCouldNotOpenFileText, L"C:\\Music\\y.tvk", 3);
  // This path has a drive but no backslash, so the name has to be cut after the colon too:
  // "D:z.tvk" is shown as 'z.tvk'.
  ReportFileFailure(queue, kCouldNotOpenFileText, L"D:z.tvk", kFileNewerVersion);
  std::vector<MessageQueueEntry> shown;
  queue.ShowAll([&](const MessageQueueEntry& entry) { shown.push_back(entry); });
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, L"Could not open file 'x.fxb'.\n\nFile was not found.");
  EXPECT_TRUE(shown[0].error);
  EXPECT_EQ(shown[1].text,
            L"Could not open file 'z.tvk'.\n\nThe file format used in this file is from a newer version of "
            L"Tarvik.\nPlease install the latest Tarvik release.");
}

// The third argument is optional. When it is given, a last paragraph says that the old file is
// untouched and names the temporary, again without its folder.
TEST(FileStatusTextReport, SaveFailureNamesTheKeptTemporary) {
  EXPECT_EQ(SaveFailureMessage(L"C:\\M\\Song.tvk", kFileDiskFull),
            L"Could not save file 'Song.tvk'.\n\nNot enough free space on disk.");
  EXPECT_EQ(SaveFailureMessage(L"C:\\M\\Song.tvk", kFileInaccessible, L"C:\\M\\Song.tvkTemp002"),
            L"Could not save file 'Song.tvk'.\n\nFile is inaccessible.\n\nThe old file was left as it was. The new "
            L"content was kept in 'Song.tvkTemp002'.");
}

}  // namespace
