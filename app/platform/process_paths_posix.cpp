#include <unistd.h>

#include <climits>

#include "app/platform/process_paths.h"
#include "core/text/utf8.h"

std::wstring ProgramFileName() {
  char name[PATH_MAX] = {};
  const ssize_t length = ::readlink("/proc/self/exe", name, sizeof name - 1);
  if (length <= 0) return {};
  return FromUtf8(std::string_view(name, static_cast<std::size_t>(length)));
}

std::optional<std::wstring> RoamingAppDataFolder() { return std::nullopt; }
