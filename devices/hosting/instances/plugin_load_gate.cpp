/*
 * Decides whether a plug-in file may be loaded, combining path form, scan results and the user's
 * answers. MayLoad never asks by itself: it queues an undecided file and says no, and AskQueued
 * later turns the queue into answers that the next MayLoad finds. Files are matched by normalized
 * lower-case path plus id, so the same file with two ids counts as two.
 */
#include "devices/hosting/instances/plugin_load_gate.h"

#include <algorithm>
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
  // The length test guards the indexing. "C:\a.dll" passes; "C:a.dll" has no separator third, and
  // "\\host\a.dll" starts with no letter.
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
  // Checked before the scan, so a share path is refused even if it was scanned.
  if (!IsLocalFullPath(path)) return PluginLoadVerdict::kRefuse;
  return scanned.Contains(path, storedId) ? PluginLoadVerdict::kLoad : PluginLoadVerdict::kAsk;
}

bool PluginLoadPermissions::MayLoad(std::wstring_view path, std::int32_t uniqueId, const ScannedPlugins& scanned) {
  // Judged anew on each call, so a file scanned later loads despite an earlier no.
  switch (JudgePluginLoad(path, uniqueId, scanned)) {
    case PluginLoadVerdict::kLoad: return true;
    case PluginLoadVerdict::kRefuse: return false;
    case PluginLoadVerdict::kAsk: break;
  }
  const Key key{PluginKey(path), uniqueId};
  if (const auto answer = answers_.find(key); answer != answers_.end()) return answer->second;
  const bool waiting = std::find(queued_.begin(), queued_.end(), key) != queued_.end() ||
                       std::find(beingAsked_.begin(), beingAsked_.end(), key) != beingAsked_.end();
  if (!waiting) {
    queued_.push_back(key);
    queuedPaths_.emplace_back(path);
  }
  return false;
}

bool PluginLoadPermissions::AskQueued(const Question& ask) {
  if (asking_ || !ask) return false;
  asking_ = true;
  std::vector<std::wstring> paths;
  // Swapping empties the queue first, so MayLoad can append during a question without disturbing
  // this loop.
  beingAsked_.swap(queued_);
  paths.swap(queuedPaths_);
  bool allowed = false;
  for (std::size_t i = 0; i < beingAsked_.size(); ++i) {
    const bool yes = ask(paths[i]);
    answers_[beingAsked_[i]] = yes;
    allowed = allowed || yes;
  }
  beingAsked_.clear();
  asking_ = false;
  return allowed;
}
