#include "app/filework/file_work_services.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "core/files/path_utils.h"

void FileWorkServices::QueueSaveFailure(const std::wstring& path, FileStatus status) const {
  std::wstring message = fmt::format(L"Could not save file '{}'.", GetFileNamePart(path));
  AppendStatusText(message, status);
  QueueError(message);
}
