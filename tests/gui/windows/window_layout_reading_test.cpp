#include "gui/windows/window_layout_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/setup/ini_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(WindowLayoutReading, TheCountIsNoPromiseOnlyTheSectionsThereAreRead) {
  struct Case {
    const char* settings;
    const char* windows;
    bool replaces;
    std::vector<std::string> sections;
  };
  const char kThree[] = "[Window1]\r\nWindowType=A\r\n[Window2]\r\nTag=x\r\n[Window3]\r\nWindowType=C\r\n";
  const Case cases[] = {
      {"", kThree, false, {}},
      {"WindowCount=x\r\n", kThree, false, {}},
      {"WindowCount=-3\r\n", kThree, true, {}},
      {"WindowCount=0\r\n", kThree, true, {}},
      {"WindowCount=2\r\n", kThree, true, {"Window1"}},  // the second has no type
      {"WindowCount=3\r\n", kThree, true, {"Window1", "Window3"}},
      {"WindowCount=2000000000\r\n", kThree, true, {"Window1", "Window3"}},
      {"WindowCount=3\r\n", "[Window1]\r\nWindowType=A\r\n[Window3]\r\nWindowType=C\r\n", true, {"Window1"}},
  };
  tarvik_test::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.settings) + c.windows);
    const std::wstring path = folder.Path(L"setup.ini");
    tarvik_test::WriteFileBytes(path, std::string("[Settings]\r\nCurrentScreenNo= 2\r\n") + c.settings + c.windows);
    IniFile setup(path);
    const StoredWindowLayout layout = ReadStoredWindowLayout(setup);
    EXPECT_EQ(layout.screen, 2);
    EXPECT_EQ(layout.replacesWindows, c.replaces);
    std::vector<std::string> sections;
    for (const StoredWindow& w : layout.windows) sections.push_back(w.section);
    EXPECT_EQ(sections, c.sections);
  }
}

}  // namespace
