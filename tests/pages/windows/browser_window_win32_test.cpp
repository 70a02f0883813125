// The floating Browser window keeps its page's keys in its own section of
// the window layout, next to the placement: what one window reads comes
// back from the next as it was read, and a window without the keys shows
// the page's code defaults.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/files/path_identity.h"
#include "core/setup/ini_file.h"
#include "core/text/utf8.h"
#include "gui/windows/window_class_record.h"
#include "pages/windows/page_windows.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace {

// A window type that makes Browser windows whose documents folder is the test's own, so the result
// doesn't depend on the user's folders.
class BrowserWindowType : public WindowClassRecord {
 public:
  explicit BrowserWindowType(std::wstring documents) : WindowClassRecord("Browser", 0, false), documents_(documents) {}
  WindowBase* Create() override {
    FileBrowserServices files;
    // The lambda reads documents_ through this type, so the type has to outlive the windows it
    // makes.
    files.documentsFolder = [this] { return documents_; };
    return new BrowserWindow(this, std::move(files));
  }

 private:
  std::wstring documents_;
};

class BrowserWindowSettingsTest : public ::testing::Test {
 protected:
  // The cast holds because Create above returns a BrowserWindow; the caller owns the window.
  std::unique_ptr<BrowserWindow> NewWindow() {
    return std::unique_ptr<BrowserWindow>(static_cast<BrowserWindow*>(type.Create()));
  }

  TempFolder documents;
  TempFolder shown;
  // Declared after documents, since both this member and setup take their paths from it while
  // being built.
  BrowserWindowType type{NormalizePath(documents.Path(L""))};
  IniFile setup{documents.Path(L"Tarvik.ini")};
};

TEST_F(BrowserWindowSettingsTest, ThePagesKeysComeBackThroughTheWindowsSection) {
  // Normalized first, so the text stored here can be compared directly with the folder the panel
  // reports.
  const std::string folder = ToUtf8(NormalizePath(shown.Path(L"")));
  setup.SetValue("Window1", "ShowObjectBrowser", "0");
  setup.SetValue("Window1", "AllFiles", "1");
  setup.SetValue("Window1", "AuditionGainValue", "-600");
  setup.SetValue("Window1", "ObjectBrowserWidth", "260");
  setup.SetValue("Window1", "FilePath", folder);
  std::unique_ptr<BrowserWindow> window = NewWindow();
  ASSERT_TRUE(window->LoadPlacement(setup, "Window1"));
  const BrowserSettings& read = window->Browser().Settings();
  EXPECT_FALSE(read.showObjectBrowser);
  EXPECT_TRUE(read.allFiles);
  EXPECT_EQ(read.auditionGainValue, -600);
  EXPECT_EQ(read.objectBrowserWidth, 260);
  EXPECT_EQ(ToUtf8(window->Browser().FilePanel().Folder()), folder);

  // Saving to a second section leaves Window1 as it was, so the two can be compared key by key.
  ASSERT_TRUE(window->SavePlacement(setup, "Window2"));
  // A key that wasn't written reads as "(missing)" and fails under its own name.
  for (const IniFile::KeyValue& entry : setup.SectionEntries("Window1"))
    EXPECT_EQ(setup.GetValue("Window2", entry.key).value_or("(missing)"), entry.value) << entry.key;
  // Window1 has neither WindowPos nor StickieNotes, so the loop can't cover them and they are
  // checked separately.
  EXPECT_TRUE(setup.GetValue("Window2", "WindowPos").has_value()) << "the placement beside the page's keys";
  EXPECT_TRUE(setup.GetValue("Window2", "StickieNotes").has_value()) << "every key of the page";
}

TEST_F(BrowserWindowSettingsTest, WithoutThePagesKeysTheCodeDefaultsAndTheDocumentsFolderHold) {
  // Only the placement is stored, so each page setting has to come from the defaults.
  setup.SetValue("Window1", "WindowPos", "60,60,700,500");
  std::unique_ptr<BrowserWindow> window = NewWindow();
  ASSERT_TRUE(window->LoadPlacement(setup, "Window1"));
  const BrowserSettings& read = window->Browser().Settings();
  const BrowserSettings defaults;
  EXPECT_EQ(read.showObjectBrowser, defaults.showObjectBrowser);
  EXPECT_EQ(read.auditionGainValue, defaults.auditionGainValue);
  EXPECT_EQ(read.objectBrowserWidth, defaults.objectBrowserWidth);
  // Compared as paths, not as text, because the type was given the normalized form of this folder.
  EXPECT_TRUE(IsSamePath(window->Browser().FilePanel().Folder(), documents.Path(L"")));
}

}  // namespace
