// Files dropped from the shell: setup files are offered after the drop,
// applied only when the user agrees and never written, plug-in libraries
// are named in the scan log before they are loaded, pictures and other
// files land where dropped, a sound file that ends early with a warning.

#include <gtest/gtest.h>

#include "app/filework/dropped_file_import.h"
#include "app/filework/setup_file_offers.h"
#include "core/setup/ini_file.h"
#include "core/signals/signal_queue.h"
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
  std::vector<std::wstring> messages;
  DroppedFileServices services = [this] {
    DroppedFileServices made;
    RecordFileMessages(made.files, messages);
    return made;
  }();
  int view = 0;
};

// The drop runs inside the object list's exclusive hold: the question is
// asked from the idle step after it, with no hold of the lock.
TEST_F(DroppedFileTest, ASetupFileIsOfferedAfterTheDropAppliedOnlyWhenConfirmedAndNeverWrittenBack) {
  const std::string ours = "[Identity]\nApplicationName=Tarvik\n[Folders]\nPluginPath=C:\\planted\n";
  const std::string theirs = "[Identity]\nApplicationName=Other\n";
  SetupFileOffers offers;
  services.offerSetupFile = [&](const std::wstring& path) { offers.Add(path); };
  int asked = 0, askedUnderLock = 0, applied = 0;
  bool agree = false;
  offers.confirm = [&](const std::wstring&) {
    ++asked;
    if (ProjectLock::Global().HeldByCurrentThread()) ++askedUnderLock;
    return agree;
  };
  offers.apply = [&](IniFile& setup) {
    ++applied;
    setup.SetValue("Folders", "PluginPath", "changed by the load");  // a load that marks the file modified
  };
  auto idleStep = [&] {
    token.Release();
    SignalQueue::DeliverPending();
    token.AcquireExclusive();
  };
  Drop(Write(L"other.ini", theirs));
  idleStep();
  EXPECT_EQ(asked, 0);

  const std::wstring path = Write(L"Tarvik.INI", ours);
  Drop(path);
  EXPECT_EQ(asked, 0) << "nothing is asked inside the drop's hold";
  idleStep();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(applied, 0);
  agree = true;
  Drop(path);
  Drop(path);
  idleStep();
  EXPECT_EQ(asked, 3) << "each drop is offered";
  EXPECT_EQ(applied, 2);
  EXPECT_EQ(askedUnderLock, 0);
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
  EXPECT_TRUE(messages.empty());

  Drop(Write(L"cut.wav", EndingEarly(TinyWave(8), 8, 2)), target);
  ASSERT_EQ(target->GetChildCount(), 3);
  EXPECT_EQ(target->GetLastChild()->GetName(), L"cut");
  EXPECT_EQ(messages, (std::vector<std::wstring>{L"[warning] Could not read all of file 'cut.wav'.\n\nFile ends "
                                                 L"early: only the data that is there was read."}));
}

}  // namespace
