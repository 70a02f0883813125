#include "app/setup/folder_settings.h"

#include <gtest/gtest.h>

#include <set>

#include "app/setup/path_placeholders.h"
#include "tests/app/setup/setup_file_fixture.h"

namespace {

class FolderSettingsTest : public tarvik_test::SetupFileTest {
 protected:
  FolderSettings Load(const std::string& text, FolderSettings settings = {}) {
    auto setup = SetupWith(text);
    EXPECT_TRUE(settings.Load(*setup, places_));
    return settings;
  }
  // A folder test that knows only these folders.
  static FolderExists Existing(std::set<std::wstring> folders) {
    return [folders](const std::wstring& path) { return folders.count(path) != 0; };
  }
  PlaceholderFolders places_{L"C:\\Docs", L"C:\\Apps\\Tarvik\\", L""};
};

TEST_F(FolderSettingsTest, SettersTakeOnlyEmptyOrAbsolutePaths) {
  FolderSettings settings;
  EXPECT_TRUE(settings.SetProjectRootPath(L"C:\\Projects"));
  EXPECT_FALSE(settings.SetProjectRootPath(L"Projects"));
  EXPECT_FALSE(settings.SetProjectRootPath(L"C:\\Projects"));
  EXPECT_TRUE(settings.SetProjectRootPath(L"c:\\projects"));
  EXPECT_TRUE(settings.SetProjectRootPath(L"\\\\server\\share"));
  EXPECT_TRUE(settings.SetProjectRootPath(L""));
  EXPECT_FALSE(settings.SetPlugin32ScanPath(4, L"C:\\VST"));
  EXPECT_FALSE(settings.SetPlugin64ScanPath(-1, L"C:\\VST"));
}

TEST_F(FolderSettingsTest, LegacyKeys) {
  const FolderSettings settings = Load(
      "[Settings]\r\nProjectPath=<Documents>\\Old\r\nTrackTemplatePath=C:\\OldTracks\r\n"
      "[Folders]\r\nTrackTemplateRootPath=C:\\NewTracks\r\nCachePath=Cache\r\n"
      "PluginScanPath1=C:\\A\r\nPluginScanPath2=relative\r\nPlugin32ScanPath1=C:\\Ignored\r\n"
      "Plugin32ScanPath3=C:\\Three32\r\nPlugin64ScanPath3=C:\\Three64\r\n"
      "MediaBrowseFilterIndex=-3\r\nImageBrowsePath=images\r\n");
  EXPECT_EQ(settings.Path(FolderPath::kProjectRoot), L"C:\\Docs\\Old");
  EXPECT_EQ(settings.Path(FolderPath::kTrackTemplateRoot), L"C:\\NewTracks");
  EXPECT_EQ(settings.Path(FolderPath::kCache), L"");
  EXPECT_EQ(settings.Plugin32ScanPath(0), L"C:\\A");
  EXPECT_EQ(settings.Plugin64ScanPath(0), L"C:\\A");
  EXPECT_EQ(settings.Plugin32ScanPath(1), L"");
  EXPECT_EQ(settings.Plugin32ScanPath(2), L"C:\\Three32");
  EXPECT_EQ(settings.Plugin64ScanPath(2), L"C:\\Three64");
  EXPECT_EQ(settings.mediaBrowseFilterIndex, -3);
  EXPECT_EQ(settings.Path(FolderPath::kImageBrowse), L"");

  // The next save writes the new keys only, "Cache" as an empty value.
  const std::string text = SavedText([&](IniFile& setup) { settings.Save(setup, places_); });
  EXPECT_NE(text.find("\r\nCachePath=\r\n"), std::string::npos);
  EXPECT_NE(text.find("ProjectRootPath=<Documents>\\Old\r\n"), std::string::npos);
  EXPECT_NE(text.find("Plugin64ScanPath1=C:\\A\r\n"), std::string::npos);
  EXPECT_EQ(text.find("PluginScanPath"), std::string::npos);
  EXPECT_EQ(text.find("[Settings]"), std::string::npos);
}

TEST_F(FolderSettingsTest, MissingAndBrokenValuesKeepTheFields) {
  FolderSettings before;
  before.SetCachePath(L"D:\\Cache");
  before.mediaBrowseFilterIndex = 4;
  const FolderSettings settings = Load("[Folders]\r\nMediaBrowseFilterIndex=x\r\nCachePath=cache\r\n", before);
  EXPECT_EQ(settings.mediaBrowseFilterIndex, 4);
  EXPECT_EQ(settings.Path(FolderPath::kCache), L"D:\\Cache");  // "cache" is relative, not the old word
}

TEST_F(FolderSettingsTest, SaveAndLoadGiveTheSameFolders) {
  FolderSettings settings;
  for (int which = 0; which < kFolderPathCount; ++which)
    settings.SetPath(FolderPath(which), L"C:\\Docs\\F" + std::to_wstring(which));
  for (int i = 0; i < FolderSettings::kPluginScanPathCount; ++i) {
    settings.SetPlugin32ScanPath(i, L"C:\\P32\\" + std::to_wstring(i));
    settings.SetPlugin64ScanPath(i, L"C:\\P64\\" + std::to_wstring(i));
  }
  settings.mediaBrowseFilterIndex = 2;
  const std::string text = SavedText([&](IniFile& setup) { settings.Save(setup, places_); });
  const FolderSettings loaded = Load(text);
  for (int which = 0; which < kFolderPathCount; ++which)
    EXPECT_EQ(loaded.Path(FolderPath(which)), settings.Path(FolderPath(which)));
  for (int i = 0; i < FolderSettings::kPluginScanPathCount; ++i) {
    EXPECT_EQ(loaded.Plugin32ScanPath(i), settings.Plugin32ScanPath(i));
    EXPECT_EQ(loaded.Plugin64ScanPath(i), settings.Plugin64ScanPath(i));
  }
  EXPECT_EQ(loaded.mediaBrowseFilterIndex, 2);
}

TEST_F(FolderSettingsTest, DefaultPluginScanPathsKeepTheFirstFour) {
  StandardPluginFolders standard;
  standard.commonFiles = L"C:\\Common";
  standard.programFiles = L"C:\\Programs";
  standard.commonFilesX86 = L"C:\\Common86";
  standard.programFolder = L"C:\\Apps\\Tarvik\\";
  FolderSettings settings;
  settings.SetPlugin64ScanPath(3, L"C:\\Stale");
  settings.SetDefaultPluginScanPaths(
      standard, Existing({L"C:\\VST2", L"C:\\VSTPlugins", L"C:\\Common\\VST2", L"C:\\Programs\\VSTPlugins",
                          L"C:\\Apps\\Tarvik\\VST2", L"C:\\Common86\\VSTPlugins"}));
  EXPECT_EQ(settings.Plugin64ScanPath(0), L"C:\\VST2");
  EXPECT_EQ(settings.Plugin64ScanPath(1), L"C:\\VSTPlugins");
  EXPECT_EQ(settings.Plugin64ScanPath(2), L"C:\\Common\\VST2");
  EXPECT_EQ(settings.Plugin64ScanPath(3), L"C:\\Programs\\VSTPlugins");
  EXPECT_EQ(settings.Plugin32ScanPath(2), L"C:\\Common86\\VSTPlugins");
  EXPECT_EQ(settings.Plugin32ScanPath(3), L"");
}

TEST_F(FolderSettingsTest, ApplyDefaultsUsesTheFoldersThatExist) {
  FolderSettings settings;
  StandardPluginFolders standard;
  standard.programFolder = L"C:\\Apps\\Tarvik\\";
  settings.ApplyDefaults(L"C:\\Docs", L"C:\\AppData",
                         standard,
                         Existing({L"C:\\Docs\\Library\\Presets", L"C:\\AppData\\Note Maps",
                                   L"C:\\Apps\\Tarvik\\VSTPlugins"}));
  EXPECT_EQ(settings.Path(FolderPath::kProjectRoot), L"");
  EXPECT_EQ(settings.Path(FolderPath::kPresetBrowse), L"C:\\Docs\\Library\\Presets");
  EXPECT_EQ(settings.Path(FolderPath::kNoteMapBrowse), L"C:\\AppData\\Note Maps");
  EXPECT_EQ(settings.Path(FolderPath::kColorBrowse), L"");
  EXPECT_EQ(settings.Path(FolderPath::kMediaBrowse), L"C:\\Docs");
  EXPECT_EQ(settings.Path(FolderPath::kPluginBrowse), L"C:\\Apps\\Tarvik\\VSTPlugins");
}

}  // namespace
