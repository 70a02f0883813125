#include "app/setup/default_setup_file.h"

#include <gtest/gtest.h>

#include "app/setup/default_setup_text.h"
#include "app/setup/editor_profile_list.h"
#include "app/setup/folder_settings.h"
#include "core/signals/signal_queue.h"
#include "tests/app/setup/fake_editor_profile.h"
#include "tests/app/setup/setup_file_fixture.h"
#include "tests/support/recording_signal.h"

namespace {

using tarvik_test::ReadFileBytes;
using tarvik_test::WriteFileBytes;

using DefaultSetupFileTest = tarvik_test::SetupFileTest;

TEST(DefaultWindowPos, LeavesTenPixelsOnEverySide) {
  EXPECT_EQ(DefaultWindowPosText({1920, 1080}), "10,10,1900,1060");
  EXPECT_EQ(DefaultWindowPosText({1600, 1000}), "10,10,1580,980");
}

TEST_F(DefaultSetupFileTest, TheTextReplacesAnExistingFileByteForByte) {
  const std::wstring path = NextPath();
  WriteFileBytes(path, std::string(40000, 'x'));
  EXPECT_TRUE(WriteDefaultSetupText(path));
  EXPECT_EQ(ReadFileBytes(path), DefaultSetupText());
}

TEST_F(DefaultSetupFileTest, FirstStartPlacesTheMainWindow) {
  const std::wstring path = NextPath();
  WriteDefaultSetupFile(path, {1920, 1080});
  IniFile setup(path);
  EXPECT_EQ(setup.GetValue("AppWindow", "WindowPos"), "10,10,1900,1060");
  EXPECT_EQ(setup.GetValue("AppWindow", "WindowFrame"), "Maximized");
}

TEST_F(DefaultSetupFileTest, RestoringTheProfilesReplacesTheList) {
  EditorProfileList profiles(tarvik_test::NamedProfiles());
  profiles.Append();
  const std::wstring path = NextPath();
  WriteFileBytes(path, "[Settings]\r\nEditorCount=1\r\n[Editor1]\r\nName=Mine\r\n");
  RestoreDefaultEditorProfiles(path, profiles);
  ASSERT_EQ(profiles.Count(), 12u);
  EXPECT_EQ(tarvik_test::ProfileAt(profiles, 11).name, "Event List");
}

TEST_F(DefaultSetupFileTest, RestoringTheSetupRefillsTheScanFoldersAndReadsTheLayout) {
  FolderSettings folders;
  folders.SetPlugin64ScanPath(2, L"C:\\Mine");
  StandardPluginFolders standard;
  tarvik_test::DeliveryLog log;
  tarvik_test::RecordingSignal folderChanges(log, "folders", Signal::kImmediate);
  Signal folderSettingsChanged;
  folderChanges.ConnectTo(folderSettingsChanged);
  std::optional<std::string> placement;
  const std::wstring path = NextPath();
  RestoreDefaultSetup(path, {800, 600},
                      {folders, standard, [](const std::wstring& p) { return p == L"C:\\VST2"; },
                       folderSettingsChanged,
                       [&](IniFile& setup) { placement = setup.GetValue("AppWindow", "WindowPos"); }});
  EXPECT_EQ(placement, "10,10,780,580");
  EXPECT_EQ(folders.Plugin64ScanPath(0), L"C:\\VST2");
  EXPECT_EQ(folders.Plugin64ScanPath(2), L"");
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"folders"}));
  SignalQueue::DeliverPending();
}

}  // namespace
