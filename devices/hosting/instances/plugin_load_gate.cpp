#include "devices/hosting/instances/plugin_load_gate.h"

#include <cwctype>

#include "core/files/path_identity.h"
#include "core/files/path_utils.h"

namespace {

// The normal form in lower case, the key of the scanned set.
std::wstring PluginKey(std::wstring_view path) {
  std::wstring key = NormalizePath(path);
  for (wchar_t& c : key) c = static_cast<wchar_t>(std::towlower(c));
  return key;
}

}  // namespace

bool IsLocalFullPath(std::wstring_view path) {
  if (path.size() >= 3 && std::iswalpha(path[0]) && path[1] == L':' && IsPathSeparator(path[2])) return true;
#ifndef _WIN32
  // The host tree's own modules ("/usr/..."), never a "//" network path.
  if (path.size() >= 2 && path[0] == L'/' && path[1] != L'/') return true;
#endif
  return false;
}

void ScannedPlugins::Add(std::wstring_view path, std::int32_t uniqueId) { plugins_.emplace(PluginKey(path), uniqueId); }

bool ScannedPlugins::Contains(std::wstring_view path, std::int32_t uniqueId) const {
  return plugins_.count({PluginKey(path), uniqueId}) != 0;
}

PluginLoadVerdict JudgePluginLoad(std::wstring_view path, std::int32_t storedId, const ScannedPlugins& scanned) {
  if (!IsLocalFullPath(path)) return PluginLoadVerdict::kRefuse;
  return scanned.Contains(path, storedId) ? PluginLoadVerdict::kLoad : PluginLoadVerdict::kAsk;
}
