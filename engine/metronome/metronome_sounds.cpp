/*
 * Rebuilds the click list for a folder and a rate. The shorter Load wraps PrepareSound in a
 * callback and passes it to the longer one, which walks the numbered files, keeps the non-empty
 * results and turns to the built-in bytes only when the list stays empty. SetBuiltInClick leaves
 * the list alone, so its bytes count only for a later Load.
 */
#include "engine/metronome/metronome_sounds.h"

#include <memory>
#include <optional>

#include "core/files/path_utils.h"
#include "engine/metronome/built_in_click.h"
#include "engine/metronome/click_file_names.h"
#include "samples/sample_block_cache.h"

void MetronomeSounds::Load(const std::wstring& folder, std::int32_t rate) {
  // The locks are taken only when there are files to prepare.
  std::optional<ProjectLockGuard> exclusive;
  // Declared after the project lock and so released before it, the reverse of the order in which
  // the two are taken.
  std::optional<SampleCacheLock> cacheHold;
  const PrepareClick prepare = [&](const std::wstring& path, std::int32_t at) -> SharedClickSamples {
    if (!exclusive) {
      exclusive.emplace(ProjectLockGuard::Mode::Exclusive);
      if (SampleBlockCache* cache = SampleBlockCache::Current()) cacheHold.emplace(cache->Mutex());
    }
    ClickSamples click = PrepareSound(*exclusive, path, at);
    if (click.empty()) return nullptr;
    return std::make_shared<const ClickSamples>(std::move(click));
  };
  Load(folder, rate, prepare, builtInClick_);
}

void MetronomeSounds::Load(const std::wstring& folder, std::int32_t rate, const PrepareClick& prepare,
                           const std::vector<std::uint8_t>& builtInClickBytes) {
  clicks_.clear();
  folder_ = folder;
  rate_ = rate;
  for (const std::wstring& name : FindClickFileNames(folder)) {
    SharedClickSamples click = prepare ? prepare(JoinPath(folder, name), rate) : nullptr;
    // An unusable file leaves no gap: the clicks after it move up one index.
    if (click != nullptr && !click->empty()) clicks_.push_back(std::move(click));
  }
  if (!clicks_.empty()) return;
  if (SharedClickSamples builtIn = BuiltInClickAtRate(builtInClickBytes, rate)) clicks_.push_back(std::move(builtIn));
}
