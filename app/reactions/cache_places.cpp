#include "app/reactions/cache_places.h"

#include <mutex>

#include "core/files/path_utils.h"
#include "core/project_lock.h"
#include "core/text/utf8.h"
#include "samples/sample_block_cache.h"
#include "storage/databases/waveform_cache.h"
#include "storage/imagecache/project_image_cache.h"

bool OpenImageCachesIn(const std::wstring& projectRoot, ProjectImageCache& images, WaveformCache& waveforms,
                       SampleBlockCache* blocks) {
  if (projectRoot.empty()) return false;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  std::unique_lock<PriorityRecursiveMutex> cacheHold;
  if (blocks != nullptr) cacheHold = std::unique_lock(blocks->Mutex());
  images.Open(ToUtf8(JoinPath(projectRoot, kProjectImageCacheName)));
  waveforms.Open(ToUtf8(JoinPath(projectRoot, kWaveformImageCacheName)));
  return true;
}

bool IsUsableCacheFolder(const std::wstring& path) {
  return !path.empty() && IsAbsolutePath(path) && FileExists(path);
}

bool ApplyCacheFolderTo(SampleBlockCache* cache, const std::wstring& path) {
  if (cache == nullptr || !IsUsableCacheFolder(path)) return false;
  std::lock_guard hold(cache->Mutex());
  // The folder may have gone while the lock was awaited.
  if (!IsUsableCacheFolder(path)) return false;
  cache->SetCacheFolder(path);
  return true;
}
