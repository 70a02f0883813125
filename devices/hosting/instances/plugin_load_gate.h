#pragma once
// Which plug-in files a project may make the program load: a full local
// path ("C:\...") only, never a network share ("\\host\share\...") nor a
// path relative to wherever the program happens to run; and without asking
// only a file the plug-in scan found, with the unique id the mapping
// stored. Any other file needs the user's yes first.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The user's answers for local plug-in files outside the scanned set: one
// question per file and unique id in a session. The loader's pass only
// looks the answer up: a file not answered yet is held back (its load
// fails for now) and queued, and the queued questions are asked after the
// pass, where a modal question cannot run inside it; a yes then has the
// loader try the failed loads again.
class PluginLoadPermissions {
 public:
  using Question = std::function<bool(const std::wstring& path)>;

  // Scanned with the stored id: yes; a network, device or relative path:
  // no; any other file: its answer, or no while it waits for one.
  bool MayLoad(std::wstring_view path, std::int32_t uniqueId, const ScannedPlugins& scanned);
  bool HasQueuedQuestions() const noexcept { return !queued_.empty(); }
  // Asks about each queued file once; true when any was allowed. Files
  // queued meanwhile wait for the next call.
  bool AskQueued(const Question& ask);

 private:
  using Key = std::pair<std::wstring, std::int32_t>;
  std::map<Key, bool> answers_;
  std::vector<Key> queued_;
  std::vector<std::wstring> queuedPaths_;
  // The files of the questions open now.
  std::vector<Key> beingAsked_;
  bool asking_ = false;
};
