#include "program/application/kept_setup_entries.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(KeptSetupEntries, ASaveKeepsWhatNoOwnerWroteButNotStaleWindows) {
  tarvik_test::TempFolder folder;
  const std::wstring path = folder.Path(L"Tarvik.ini");
  tarvik_test::WriteFileBytes(path,
                              "[Colors]\r\nColorPlay=0000FF40\r\n"
                              "[Settings]\r\nEditorCount=1\r\nLinkEditAndPlayCursor=1\r\n"
                              "[Editor1]\r\nName=Arrangement\r\n"
                              "[Window1]\r\nWindowType=Project\r\n"
                              "[RecentProjects]\r\nMaxCount=19\r\nFile1=C:\\old.tvk\r\n");
  IniFile setup(path);
  KeptSetupEntries kept;
  kept.Remember(setup);
  setup.Clear();
  // What the owners wrote in this save.
  setup.SetValue("Settings", "EditorCount", "2");
  setup.SetValue("RecentProjects", "MaxCount", "19");
  kept.WriteMissing(setup);

  EXPECT_EQ(setup.GetValue("Colors", "ColorPlay"), "0000FF40");
  EXPECT_EQ(setup.GetValue("Editor1", "Name"), "Arrangement");
  EXPECT_EQ(setup.GetValue("Settings", "LinkEditAndPlayCursor"), "1");
  EXPECT_EQ(setup.GetValue("Settings", "EditorCount"), "2");  // the owner's value stays
  // A list its owner wrote keeps only what the owner wrote; windows are
  // the window layout's.
  EXPECT_EQ(setup.GetValue("RecentProjects", "File1"), std::nullopt);
  EXPECT_EQ(setup.GetValue("Window1", "WindowType"), std::nullopt);
}

}  // namespace
