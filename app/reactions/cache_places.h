#pragma once
// Where the program's caches live: the two image databases beside the
// user's projects, and the folder the sample-block cache spills into.

#include <string>

class ProjectImageCache;
class SampleBlockCache;
class WaveformCache;

inline constexpr wchar_t kProjectImageCacheName[] = L"ProjectImageCache.db";
inline constexpr wchar_t kWaveformImageCacheName[] = L"WaveformImageCache.db";

// Opens both databases in the projects root folder, under the exclusive
// project lock and (when there is one) the sample-block cache's lock, in
// that order. An empty root opens nothing; a database that fails to open
// stays closed. False when the root is empty.
bool OpenImageCachesIn(const std::wstring& projectRoot, ProjectImageCache& images, WaveformCache& waveforms,
                       SampleBlockCache* blocks);

// A cache folder is usable when it is set, absolute and exists.
bool IsUsableCacheFolder(const std::wstring& path);

// Makes a usable folder the cache's spill folder; an unusable one leaves
// the folder as it was. True when the folder was taken.
bool ApplyCacheFolderTo(SampleBlockCache* cache, const std::wstring& path);
