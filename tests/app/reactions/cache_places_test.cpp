#include "app/reactions/cache_places.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/path_utils.h"
#include "samples/sample_block_cache.h"
#include "storage/databases/waveform_cache.h"
#include "storage/imagecache/project_image_cache.h"
#include "tests/storage/databases/sqlite_shell.h"
#include "tests/support/temp_folder.h"

namespace {

using tarvik_test::SqliteShell;
using tarvik_test::TempFolder;

TEST(ImageCachePlaces, BothDatabasesAreMadeInTheProjectsRoot) {
  TempFolder root;
  ProjectImageCache images;
  WaveformCache waveforms;
  SampleBlockCache blocks;
  ASSERT_TRUE(OpenImageCachesIn(root.Path(L""), images, waveforms, &blocks));
  EXPECT_EQ(WaveformCache::Current(), &waveforms);
  waveforms.Close();
  // Read back by the sqlite3 program: each file holds its cache's tables.
  // (The program joins with a backslash, which the host tree's file system
  // keeps in the file's name.)
  const std::wstring imageFile = JoinPath(root.Path(L""), kProjectImageCacheName);
  const std::wstring waveformFile = JoinPath(root.Path(L""), kWaveformImageCacheName);
  const std::string tables = "SELECT name FROM sqlite_master WHERE type='table';";
  const std::string imageTables = SqliteShell(imageFile, tables);
  EXPECT_NE(imageTables.find(ProjectImageCache::Schema().front().name), std::string::npos) << imageTables;
  const std::string waveformTables = SqliteShell(waveformFile, tables);
  EXPECT_NE(waveformTables.find(WaveformCache::Schema().front().name), std::string::npos) << waveformTables;
  std::error_code ignored;
  for (const std::wstring& file : {imageFile, waveformFile}) std::filesystem::remove(std::filesystem::path(file), ignored);
}

TEST(ImageCachePlaces, AnEmptyRootOpensNothing) {
  ProjectImageCache images;
  WaveformCache waveforms;
  EXPECT_FALSE(OpenImageCachesIn(L"", images, waveforms, nullptr));
  EXPECT_EQ(WaveformCache::Current(), nullptr);
}

TEST(CacheFolder, OnlyAUsableFolderReplacesTheSpillFolder) {
  TempFolder place;
  SampleBlockCache cache;
  cache.SetCacheFolder(L"previous");
  const std::wstring missing = place.Path(L"missing");
  for (const std::wstring& unusable : {std::wstring(), missing, std::wstring(L"relative")}) {
    EXPECT_FALSE(ApplyCacheFolderTo(&cache, unusable));
    EXPECT_EQ(cache.CacheFolder(), L"previous");
  }
  EXPECT_TRUE(ApplyCacheFolderTo(&cache, place.Path(L"")));
  EXPECT_EQ(cache.CacheFolder(), place.Path(L""));
  EXPECT_FALSE(ApplyCacheFolderTo(nullptr, place.Path(L"")));
}

}  // namespace
