#pragma once
// What the file operations need from the rest of the application: the
// message queue, the status texts of failed files and the plug-in side of
// an import. The application fills one; tests give their own.

#include <functional>
#include <string>
#include <string_view>

#include "app/filework/import_file_by_type.h"
#include "core/files/file_status.h"
#include "core/project_lock.h"

class DatabaseObject;
class WaitCursor;

struct FileWorkServices {
  ImportServices import;
  // Queues a message for the user (error or warning), shown later.
  std::function<void(std::wstring_view text, bool error)> queueMessage;
  // Appends two line breaks and the text of the status when it has one.
  std::function<void(std::wstring& message, FileStatus status)> appendStatusText;
  // Reports a failed file operation: the prefix formatted with the file's
  // name, then the newer-format text or the status text; nothing for -986.
  std::function<void(std::wstring_view prefix, const std::wstring& path, FileStatus status)> reportFileFailure;
  // Looks for the plug-in files that the objects of the tree miss.
  std::function<void(LockToken& token, DatabaseObject& root)> searchMissingPluginFiles;
  // Shown while a list of files is imported; none: no cursor.
  WaitCursor* waitCursor = nullptr;

  void QueueError(std::wstring_view text) const {
    if (queueMessage) queueMessage(text, true);
  }
  void QueueWarning(std::wstring_view text) const {
    if (queueMessage) queueMessage(text, false);
  }
  void ReportFileFailure(std::wstring_view prefix, const std::wstring& path, FileStatus status) const {
    if (reportFileFailure) reportFileFailure(prefix, path, status);
  }
  void AppendStatusText(std::wstring& message, FileStatus status) const {
    if (appendStatusText) appendStatusText(message, status);
  }
  // "Could not save file '{}'." with the file's name and the status text.
  void QueueSaveFailure(const std::wstring& path, FileStatus status) const;
};
