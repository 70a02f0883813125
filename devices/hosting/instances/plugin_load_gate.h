#pragma once
// Which plug-in files a project may make the program load: a full local
// path ("C:\...") only, never a network share ("\\host\share\...") nor a
// path relative to wherever the program happens to run; and without asking
// only a file the plug-in scan found, with the unique id the mapping
// stored. Any other file needs the user's yes first.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>

enum class PluginLoadVerdict : std::uint8_t { kLoad, kAsk, kRefuse };

// A drive letter, a colon and a separator, with no share or device prefix
// (in the host tree also a Unix path from the root).
bool IsLocalFullPath(std::wstring_view path);

// The scanned plug-ins: file path (compared in its normal form, regardless
// of letter case) and unique id.
class ScannedPlugins {
 public:
  void Add(std::wstring_view path, std::int32_t uniqueId);
  bool Contains(std::wstring_view path, std::int32_t uniqueId) const;
  bool IsEmpty() const noexcept { return plugins_.empty(); }

 private:
  std::set<std::pair<std::wstring, std::int32_t>> plugins_;
};

PluginLoadVerdict JudgePluginLoad(std::wstring_view path, std::int32_t storedId, const ScannedPlugins& scanned);
