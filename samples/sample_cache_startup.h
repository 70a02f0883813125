#pragma once
// The sample-block cache as the application creates it at start-up: the
// process-wide cache with its zero buffer, its folder (the system's
// temporary folder, or the setup file's folder when there is none), the
// first memory limit from the machine's figures and the [Settings]
// CacheMaxMemMB value of the setup file, and its worker running.

#include <cstdint>
#include <memory>

#include "core/setup/ini_file.h"
#include "samples/sample_block_cache.h"

// [Settings] CacheMaxMemMB: a whole number of MiB (clamped to 32 bits);
// 512 when absent or not a number.
std::int32_t ReadCacheMaxMemMB(IniFile& setup);

// The application destroys the cache after every project is closed.
std::unique_ptr<SampleBlockCache> StartSampleBlockCache(IniFile& setup, MemoryStatusReader readMemory = &ReadMemoryStatus,
                                                        bool startWorker = true);
