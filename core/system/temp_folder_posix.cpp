#include <cstdlib>

#include "core/system/temp_folder.h"
#include "core/text/utf8.h"

bool GetTempFolder(std::wstring* folder) {
  const char* variable = std::getenv("TMPDIR");
  std::string path = variable != nullptr && *variable != '\0' ? variable : "/tmp";
  if (path.back() != '/') path += '/';
  *folder = FromUtf8(path);
  return folder->size() <= 258;
}
