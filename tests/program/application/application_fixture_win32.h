#pragma once
// The application object in a test's own Wine prefix on a virtual display:
// the platform with a window manager and drag state, a user Documents
// folder of the test's own, and the documents tree as a first run leaves
// it.

#include <windows.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "program/application/application.h"
#include "app/documents/documents_folder.h"
#include "app/platform/platform.h"
#include "app/setup/default_setup_file.h"
#include "core/files/path_utils.h"
#include "core/setup/ini_file.h"
#include "gui/windows/drag_image.h"
#include "gui/windows/window_manager.h"
#include "tests/support/temp_folder.h"

namespace tarvik_test {

inline PlatformGuiMakers LifecycleGuiMakers() {
  PlatformGuiMakers makers;
  makers.windowManager = [] { return std::shared_ptr<void>(MakeCurrentWindowManager()); };
  makers.dragImageState = [] { return std::shared_ptr<void>(MakeCurrentDragImage()); };
  return makers;
}

class ApplicationLifecycleTest : public ::testing::Test {
 protected:
  // A user Documents folder of the test's own, with the documents tree
  // made when asked.
  std::wstring UserDocuments() const { return root_.Path(L""); }
  std::wstring DocumentsFolder() const { return root_.Path(L"Morbrix Tarvik"); }
  std::wstring SetupFile() const { return JoinPath(DocumentsFolder(), L"Tarvik.ini"); }

  // The tree as a first run leaves it, with the default setup and the
  // given [Settings] values.
  void PrepareDocuments(std::initializer_list<std::pair<const char*, const char*>> settings) {
    std::wstring documents;
    DocumentsFolder::Create(UserDocuments(), documents);
    ASSERT_EQ(documents, DocumentsFolder());
    ASSERT_TRUE(WriteDefaultSetupText(SetupFile()));
    IniFile setup(SetupFile());
    for (const auto& [key, value] : settings) setup.SetValue("Settings", key, value);
  }

  std::unique_ptr<Application> MakeApplication() {
    auto application = std::make_unique<Application>();
    const std::wstring user = UserDocuments();
    application->SetDocumentsPlacesSource([user] {
      DocumentsFolderPlaces places;
      places.userDocuments = user;
      return places;
    });
    return application;
  }

  Platform platform_{LifecycleGuiMakers()};
  tarvik_test::TempFolder root_;
};

}  // namespace tarvik_test
