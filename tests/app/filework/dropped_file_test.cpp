// Files dropped from the shell: setup files are applied only when the user
// agrees and are never written, plug-in libraries are named in the scan
// log before they are loaded, pictures and other files land where dropped.

#include <gtest/gtest.h>

#include "app/filework/dropped_file_import.h"
#include "core/setup/ini_file.h"
#include "devices/hosting/scan/scan_log.h"
#include "model/objects/folder.h"
#include "tests/app/filework/filework_fixtures.h"

using namespace tarvik_test;

namespace {

class DroppedFileTest : public FileWorkTest {
 protected:
  void Drop(const std::wstring& path, DatabaseObject* parent = nullptr, bool copy = false) {
    ImportDroppedFile(token, DroppedFile{project.get(), parent != nullptr ? parent : project.get(), path, copy, &view},
                      services);
  }
  DroppedFileServices services;
  int view = 0;
};

TEST_F(DroppedFileTest, ASetupFileIsAppliedOnlyWhenConfirmedAndNeverWrittenBack) {
  const std::string ours = "[Identity]\nApplicationName=Tarvik\n[Folders]\nPluginPath=C:\\planted\n";
  const std::string theirs = "[Identity]\nApplicationName=Other\n";
  int asked = 0, applied = 0;
  bool agree = false;
  services.confirmSetupFile = [&](const std::wstring&) {
    ++asked;
    return agree;
  };
  services.applySetupFile = [&](IniFile& setup) {
    ++applied;
    setup.SetValue("Folders", "PluginPath", "changed by the load");  // a load that marks the file modified
  };
  const std::wstring other = Write(L"other.ini", theirs);
  Drop(other);
  EXPECT_EQ(asked, 0);

  const std::wstring path = Write(L"Tarvik.INI", ours);
  Drop(path);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(applied, 0);
  agree = true;
  Drop(path);
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(ReadFileBytes(path), ours);
}

TEST_F(DroppedFileTest, APluginLibraryIsNamedInTheScanLogWhileItLoads) {
  const std::wstring log = folder.Path(L"scan.log");
  const std::wstring library = Write(L"fx.DLL", "MZ");
  std::optional<std::wstring> logged;
  DatabaseObject* into = nullptr;
  services.createPluginDeviceDefinitions = [&](LockToken&, const std::wstring&, bool, DatabaseObject& folderObject,
                                               const void*) {
    logged = ReadScanLog(log);
    into = &folderObject;
  };
  Drop(library);
  EXPECT_FALSE(logged.has_value()) << "no log, no load";
  services.pluginScanLogPath = log;
  Drop(library);
  ASSERT_TRUE(logged.has_value());
  EXPECT_EQ(*logged, library);
  EXPECT_EQ(into, project->FindDevicesFolder());
  EXPECT_FALSE(ReadScanLog(log).has_value());
}

TEST_F(DroppedFileTest, APictureBecomesTheWindowPictureAndOtherFilesLandWhereDropped) {
  const std::wstring picture = Write(L"wall.PNG", "png bytes");
  Drop(picture);
  EXPECT_EQ(project->GetWindowImagePath(), picture);

  auto* target = new Folder;
  target->AttachChild(token, *project, nullptr);
  Drop(Write(L"tune.mid", TinyMidiFile()), target);
  Drop(Write(L"take.wav", TinyWave()), target);
  Drop(Write(L"junk.bin", "junk"), target);
  ASSERT_EQ(target->GetChildCount(), 2);
  EXPECT_EQ(target->GetFirstChild()->GetType(), ObjectType::Arrangement);
  EXPECT_EQ(target->GetLastChild()->GetName(), L"take");
  EXPECT_TRUE(target->GetLastChild()->IsSelected(&view));
}

}  // namespace
