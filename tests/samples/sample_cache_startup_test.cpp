/*
 * Checks how a setup file's CacheMaxMemMB setting becomes the memory limit of a started sample
 * cache, and which cache folder goes with it. The fixture writes each setup text into a folder of
 * the test's own, and the tests hand the resulting IniFile to the reader or to the start function
 * along with a faked memory query, so the limits do not depend on the machine.
 */
#include "samples/sample_cache_startup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "core/system/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class CacheStartupTest : public ::testing::Test {
 protected:
  CacheStartupTest() {
    folder_ = fs::temp_directory_path() / ("tarvik_cache_startup_" + std::string(
        ::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A folder left by an aborted run has the same name, so it is cleared before use.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  ~CacheStartupTest() override {
    // The overload with an error code does not throw when the removal fails, which in a destructor
    // would end the process.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  // The stream is a temporary, closed at the end of its statement, so the text is in the file
  // before the path is returned. A further call replaces the earlier text.
  fs::path WriteSetup(const std::string& text) {
    const fs::path path = folder_ / "Tarvik.ini";
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  fs::path folder_;
};

bool PlentyOfMemory(MemoryStatus* s) {
  s->availablePhysical = 64000 * kMebibyte;
  s->availableVirtual = ~std::uint64_t(0);
  return true;
}

TEST_F(CacheStartupTest, CacheMaxMemMBIsAWholeNumberWithADefault) {
  struct Case {
    const char* setup;
    std::int32_t megabytes;
  };
  // Numbers beyond 32 bits clamp to the nearest limit, while trailing text, an empty value or
  // another section gives 512. The reader passes -5 through.
  const Case cases[] = {
      {"[Settings]\nCacheMaxMemMB=40\n", 40},
      {"[Settings]\nCacheMaxMemMB=-5\n", -5},
      {"[Settings]\nCacheMaxMemMB=99999999999\n", std::numeric_limits<std::int32_t>::max()},
      {"[Settings]\nCacheMaxMemMB=-99999999999999999999\n", std::numeric_limits<std::int32_t>::min()},
      {"[Settings]\nCacheMaxMemMB=12MB\n", 512},
      {"[Settings]\nCacheMaxMemMB=\n", 512},
      {"[Settings]\nOther=1\n", 512},
      {"[Elsewhere]\nCacheMaxMemMB=40\n", 512},
  };
  for (const Case& c : cases) {
    IniFile setup(WriteSetup(c.setup).wstring());
    EXPECT_EQ(ReadCacheMaxMemMB(setup), c.megabytes) << c.setup;
  }
}

TEST_F(CacheStartupTest, StartsTheProcessCacheWithZerosFolderAndFirstLimit) {
  IniFile setup(WriteSetup("[Settings]\nCacheMaxMemMB=40\n").wstring());
  std::unique_ptr<SampleBlockCache> cache = StartSampleBlockCache(setup, &PlentyOfMemory);
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(SampleBlockCache::Current(), cache.get());
  EXPECT_EQ(cache->MemoryLimit(), 40 * kMebibyte);
  std::wstring temp;
  ASSERT_TRUE(GetTempFolder(&temp));
  EXPECT_EQ(cache->CacheFolder(), temp);
  const std::uint8_t* zeros = cache->ZeroBuffer();
  for (std::size_t i = 0; i < 524288; ++i) ASSERT_EQ(zeros[i], 0) << i;

  // Below the floor, and a setting above what the machine has.
  IniFile tiny(WriteSetup("[Settings]\nCacheMaxMemMB=1\n").wstring());
  // The right side runs first, so the new cache exists before the assignment destroys the old one.
  cache = StartSampleBlockCache(tiny, &PlentyOfMemory, false);
  EXPECT_EQ(cache->MemoryLimit(), kMinimumSampleMemory);
  IniFile absent(WriteSetup("").wstring());
  cache = StartSampleBlockCache(absent, &PlentyOfMemory, false);
  EXPECT_EQ(cache->MemoryLimit(), std::uint64_t(kDefaultCacheMaxMemMB) * kMebibyte);
  cache.reset();
  EXPECT_EQ(SampleBlockCache::Current(), nullptr);
}

#ifndef _WIN32
// Without a usable temporary folder the cache folder is the setup file's.
TEST_F(CacheStartupTest, FallsBackToTheSetupFolder) {
  const char* saved = std::getenv("TMPDIR");
  // Copied because setenv may invalidate the string that getenv returned.
  const std::string keep = saved != nullptr ? saved : "";
  ::setenv("TMPDIR", ("/" + std::string(300, 'x')).c_str(), 1);
  const fs::path path = WriteSetup("");
  IniFile setup(path.wstring());
  std::unique_ptr<SampleBlockCache> cache = StartSampleBlockCache(setup, &PlentyOfMemory, false);
  // Restored before the check, so a failure cannot leave later tests without a temporary folder.
  if (saved != nullptr) ::setenv("TMPDIR", keep.c_str(), 1); else ::unsetenv("TMPDIR");
  EXPECT_EQ(fs::path(cache->CacheFolder()), fs::path(path.parent_path().wstring() + L"/"));
}
#endif

}  // namespace
