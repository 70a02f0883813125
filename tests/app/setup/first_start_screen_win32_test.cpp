#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/setup/default_setup_file.h"
#include "core/setup/ini_file.h"
#include "tests/support/temp_folder.h"

namespace {

// Runs on a virtual screen of the size TARVIK_EXPECT_SCREEN names (WxH).
TEST(FirstStartScreen, PlacesTheMainWindowFromTheDisplay) {
  const char* expected = std::getenv("TARVIK_EXPECT_SCREEN");
  if (expected == nullptr) GTEST_SKIP() << "needs a virtual screen of a known size";
  const std::string size = expected;
  const int width = std::stoi(size.substr(0, size.find('x')));
  const int height = std::stoi(size.substr(size.find('x') + 1));
  const ScreenSize screen = PrimaryScreenSize();
  EXPECT_EQ(screen.width, width);
  EXPECT_EQ(screen.height, height);

  tarvik_test::TempFolder folder;
  const std::wstring path = folder.Path(L"Tarvik.ini");
  WriteDefaultSetupFile(path, screen);
  IniFile setup(path);
  EXPECT_EQ(setup.GetValue("AppWindow", "WindowPos"), DefaultWindowPosText({width, height}));
  if (width == 1920 && height == 1080) EXPECT_EQ(setup.GetValue("AppWindow", "WindowPos"), "10,10,1900,1060");
}

}  // namespace
