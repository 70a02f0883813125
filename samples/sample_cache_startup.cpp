#include "samples/sample_cache_startup.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string>

#include "core/files/path_utils.h"

static_assert(SampleBlockCache::kZeroBufferBytes == 524288, "the zero buffer holds one block of 64-bit samples");

std::int32_t ReadCacheMaxMemMB(IniFile& setup) {
  const std::optional<std::string> text = setup.GetValue("Settings", "CacheMaxMemMB");
  if (!text || text->empty()) return kDefaultCacheMaxMemMB;
  const char* end = text->data() + text->size();
  std::int64_t value = 0;
  const auto [at, error] = std::from_chars(text->data(), end, value);
  if (error == std::errc::result_out_of_range) {
    return (*text)[0] == '-' ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
  }
  if (error != std::errc() || at != end) return kDefaultCacheMaxMemMB;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

std::unique_ptr<SampleBlockCache> StartSampleBlockCache(IniFile& setup, MemoryStatusReader readMemory,
                                                        bool startWorker) {
  auto cache = std::make_unique<SampleBlockCache>();
  cache->SetMemoryStatusReader(readMemory);
  cache->SetMaxMemMB(ReadCacheMaxMemMB(setup));
  cache->StartUp(GetDirectoryPart(setup.Path()), startWorker);
  return cache;
}
