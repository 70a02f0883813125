/*
 * Builds the texts for failed file operations and queues them as errors. A message starts with a
 * format that takes the file name, followed by a paragraph for the status if that status has a
 * text. ReportFileFailure joins the building and the queueing, while SaveFailureMessage leaves the
 * queueing to its caller.
 */
#include "program/projects/file_failure_report.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "program/application/message_queue.h"
#include "core/files/path_utils.h"

namespace {

// Only the codes that say what went wrong with the file, its folder or the
// disk have a text here (the reader's "cut short" is not one of them).
bool HasUserText(FileStatus status) {
  // The range test relies on the order of the status codes: whatever lies from kFileOutOfMemory up
  // to kFileUnsupported passes, including a code added between them later.
  return (status >= kFileOutOfMemory && status <= kFileUnsupported) || status == kFileMarkedReadOnly ||
         status == kFileFolderNotFound;
}

std::wstring FormatWithName(std::wstring_view format, std::wstring_view name) {
  // The format arrives as a variable, so it is checked when it runs; a malformed one throws.
  return fmt::format(fmt::runtime(format), name);
}

}  // namespace

void AppendFileStatusText(std::wstring& message, FileStatus status) {
  if (!HasUserText(status)) return;
  const std::wstring_view text = FileStatusText(status);
  if (text.empty()) return;
  message += L"\n\n";
  message += text;
}

std::wstring FileFailureMessage(std::wstring_view prefix, std::wstring_view path, FileStatus status) {
  if (Succeeded(status) || status == kFileCancelled) return {};
  std::wstring message = FormatWithName(prefix, GetFileNamePart(path));
  if (status == kFileNewerVersion) {
    message += L"\n\n";
    message += kNewerFormatText;
  } else {
    AppendFileStatusText(message, status);
  }
  return message;
}

void ReportFileFailure(MessageQueue& messages, std::wstring_view prefix, std::wstring_view path,
                       FileStatus status) {
  const std::wstring message = FileFailureMessage(prefix, path, status);
  if (!message.empty()) messages.Queue(message, true);
}

// There is no test for success or cancellation here, unlike in FileFailureMessage, so the caller
// must filter those out first.
std::wstring SaveFailureMessage(std::wstring_view path, FileStatus status, std::wstring_view keptTemporary) {
  std::wstring message = FormatWithName(kCouldNotSaveFileText, GetFileNamePart(path));
  AppendFileStatusText(message, status);
  if (!keptTemporary.empty()) {
    message += L"\n\n";
    message += FormatWithName(L"The old file was left as it was. The new content was kept in '{}'.",
                              GetFileNamePart(keptTemporary));
  }
  return message;
}
