#include "app/filework/file_work_services.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "core/files/path_utils.h"
#include "core/messages/message_texts.h"

void FileWorkServices::QueueSaveFailure(const std::wstring& path, FileStatus status) const {
  std::wstring message = fmt::format(kTextCouldNotSaveFile, GetFileNamePart(path));
  AppendStatusText(message, status);
  QueueError(message);
}
