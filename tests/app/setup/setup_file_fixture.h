#pragma once
// Setup files for the tests of the setup sections: one written from a text,
// and the text a save produces in a fresh file.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/setup/ini_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace tarvik_test {

class SetupFileTest : public ::testing::Test {
 protected:
  // A setup file holding exactly this text.
  std::unique_ptr<IniFile> SetupWith(const std::string& text) {
    const std::wstring path = NextPath();
    WriteFileBytes(path, text);
    return std::make_unique<IniFile>(path);
  }
  // The bytes a save into an empty setup file writes.
  std::string SavedText(const std::function<void(IniFile&)>& save) {
    const std::wstring path = NextPath();
    {
      IniFile setup(path);
      save(setup);
      EXPECT_TRUE(setup.Save());
    }
    return ReadFileBytes(path);
  }
  std::wstring NextPath() { return folder_.Path(L"setup" + std::to_wstring(files_++) + L".ini"); }

  TempFolder folder_;
  int files_ = 0;
};

}  // namespace tarvik_test
