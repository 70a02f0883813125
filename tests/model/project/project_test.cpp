/*
 * Checks a project's file path and name, its folders on disk, its creation note, the device
 * containers in its tree and the copying of files into its folder. Disk tests work in a temporary
 * folder and first save the project as Song.tvk in a folder of its own, because file operations
 * are measured against that folder. The model signals and the project root path are shared state
 * that the fixture sets up or resets around each test. File names are expected in a form the disk
 * accepts, so several tests feed in names that cannot be used as they stand.
 */
#include "model/project/project.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/platform/native_file.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/objects/folder.h"
#include "model/objects/model_signals.h"
#include "model/project/project_settings.h"
#include "tests/support/file_bytes.h"
#include "tests/support/model_fixtures.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace {

#ifdef _WIN32
constexpr wchar_t kSep = L'\\';
#else
constexpr wchar_t kSep = L'/';
#endif

class ProjectTest : public ModelTest {
 protected:
  // The project member is constructed before SetUp and destroyed after TearDown, so it exists for
  // a while on both sides without these signals.
  void SetUp() override { ModelSignals::Create(); }
  void TearDown() override {
    ModelSignals::Destroy();
    // The root path outlives the test, so it is reset for the next one.
    SetProjectRootPath(L"");
  }
  template <class T>
  T* Add(DatabaseObject& parent, const std::wstring& name) {
    auto* o = new T();
    o->SetName(token, name);
    // From here on the parent tree holds the object; the returned pointer is only for use within
    // the test.
    o->AttachChild(token, parent, nullptr);
    return o;
  }
  // The project saved as <folder>/Song/Song.tvk, with that folder made.
  void SaveInFolder() {
    // SetFilePath is given only a path, so the folder is made here for the copies to land in.
    std::filesystem::create_directories(std::filesystem::path(folder.Path(L"Song")));
    project->SetFilePath(token, folder.Path(L"Song") + kSep + L"Song.tvk");
  }
  // Declared before the project, so it is destroyed after it.
  TempFolder folder;
  Owned<Project> project{new Project()};
};

TEST_F(ProjectTest, FilePathNamesTheProject) {
  EXPECT_EQ(project->GetName(), L"New project");
  SignalProbe paths(ModelSignals::Get()->MediaPathChanged);
  SignalProbe modified(project->ModifiedChanged);
  project->SetFilePath(token, L"C:\\Music\\Song.TVK");
  // The extension is dropped whatever its case.
  EXPECT_EQ(project->GetName(), L"Song");
  EXPECT_EQ(project->GetFilePath(), L"C:\\Music\\Song.TVK");
  EXPECT_EQ(project->GetFolderPath(), L"C:\\Music\\");
  EXPECT_EQ(paths.count, 1);
  // The exact number of signals is left open; the value is kept to show that setting the same path
  // again adds none.
  const int modifiedAfterFirst = modified.count;
  EXPECT_GE(modifiedAfterFirst, 1);
  project->SetFilePath(token, L"C:\\Music\\Song.TVK");
  EXPECT_EQ(paths.count, 1);
  EXPECT_EQ(modified.count, modifiedAfterFirst);
  project->SetFilePath(token, L"C:\\Music\\Demo Take");
  // A name without an extension is taken whole.
  EXPECT_EQ(project->GetName(), L"Demo Take");
  project->SetFilePath(token, L"");
  // Clearing the path clears the folder but keeps the last name.
  EXPECT_EQ(project->GetName(), L"Demo Take");
  EXPECT_TRUE(project->GetFolderPath().empty());
}

TEST_F(ProjectTest, UniqueFolderPathsFromTheName) {
  SetProjectRootPath(folder.Path(L""));
  const std::wstring root = folder.Path(L"") + L"\\";
  // Pairs of project name and expected folder name. Separators are dropped, names with nothing
  // usable left become "Project", and trailing dots and blanks are cut. Device names reserved by
  // Windows get an underscore after the part before the dot, so "nul.take" becomes "nul_.take";
  // COM10 is not reserved and stays.
  const std::pair<const wchar_t*, const wchar_t*> names[] = {
      {L"a/b", L"ab"}, {L"   ", L"Project"}, {L"..", L"Project"}, {L"Mix. ", L"Mix"}, {L"CON", L"CON_"},
      {L"nul.take", L"nul_.take"}, {L"Com1", L"Com1_"}, {L"COM10", L"COM10"},
  };
  for (const auto& [name, folderName] : names) {
    project->SetName(token, name);
    EXPECT_EQ(project->MakeUniqueFolderPath(), root + folderName) << name;
  }
  project->SetName(token, L"Demo");
  std::filesystem::create_directories(std::filesystem::path(folder.Path(L"Demo")));
  // With both Demo and Demo_01 taken, the search has to go on to 02.
  std::filesystem::create_directories(std::filesystem::path(folder.Path(L"Demo_01")));
  EXPECT_EQ(project->MakeUniqueFolderPath(), root + L"Demo_02");
}

TEST_F(ProjectTest, CreationNote) {
  project->StampCreationNote(token);
  const std::wstring first = project->GetNote();
  ASSERT_TRUE(first.starts_with(L"Project created: "));
  EXPECT_TRUE(first.ends_with(L"\r\n"));
  // The first line break is also the end of the text, so a fresh note is a single line.
  EXPECT_EQ(first.find(L"\r\n"), first.size() - 2);

  // An older creation line is recognised regardless of case and replaced, while the remark below
  // it stays.
  project->SetNote(token, L"project CREATED: long ago\r\n\r\nRemark");
  project->StampCreationNote(token);
  const std::wstring& note = project->GetNote();
  EXPECT_TRUE(note.starts_with(L"Project created: "));
  EXPECT_TRUE(note.ends_with(L"\r\n\r\nRemark"));
  EXPECT_EQ(note.find(L"long ago"), std::wstring::npos);

  project->SetNote(token, L"Notes first");
  project->StampCreationNote(token);
  // A note without a creation line is kept whole beneath the new one, after a blank line.
  EXPECT_TRUE(project->GetNote().ends_with(L"\r\n\r\nNotes first"));
}

TEST_F(ProjectTest, DevicesContainer) {
  // The Find call only looks and may return null; the Get call below creates the folder.
  EXPECT_EQ(project->FindDevicesFolder(), nullptr);
  Folder* devices = static_cast<Folder*>(project->GetDevicesFolder(token));
  EXPECT_EQ(devices->GetName(), L"Devices");
  EXPECT_EQ(project->FindDevicesFolder(), devices);  // an empty "Devices" folder
  // Its name says nothing about devices; what it contains decides.
  Folder* other = Add<Folder>(*project, L"Instruments");
  Add<DeviceDefinition>(*other, L"Synth");
  EXPECT_EQ(project->FindDevicesFolder(), other);  // the one child holding devices
  Add<DeviceDefinition>(*devices, L"Drums");
  EXPECT_EQ(project->FindDevicesFolder(), project.get());  // spread over two children
  Add<Folder>(*other, L"ReWire");
  // The devices folder is now the project itself, and this ReWire folder lies one level below
  // Instruments, so it is not found.
  EXPECT_EQ(project->FindReWireFolder(), nullptr);

  Owned<Project> flat(new Project());
  // A device map directly under the project makes the project its own devices folder, so the
  // ReWire folder added next to the map is found.
  Add<DeviceMap>(*flat, L"Map");
  EXPECT_EQ(flat->FindDevicesFolder(), flat.get());
  Folder* reWire = Add<Folder>(*flat, L"ReWire");
  EXPECT_EQ(flat->FindReWireFolder(), reWire);
}

TEST_F(ProjectTest, UnusedDefinitionsAreRemoved) {
  Folder* devices = static_cast<Folder*>(project->GetDevicesFolder(token));
  auto* unused1 = Add<DeviceDefinition>(*devices, L"Unused 1");
  auto* used1 = Add<DeviceDefinition>(*devices, L"Used 1");
  auto* unused2 = Add<DeviceDefinition>(*devices, L"Unused 2");
  auto* used2 = Add<DeviceDefinition>(*devices, L"Used 2");
  Add<DeviceDefinition>(*devices, L"Unused 3");
  // A definition counts as used once a device map refers to it.
  for (DeviceDefinition* d : {used1, used2}) Add<DeviceMap>(*devices, L"Map")->SetDeviceDefinition(token, d);
  (void)unused1;
  (void)unused2;
  project->RemoveUnusedDeviceDefinitions(token);
  std::vector<std::wstring> left;
  // Unused definitions stood first, between the used ones and last, so the walk shows that none is
  // skipped and that the order of the rest is kept.
  for (DatabaseObject* d = project->FindFirst(ObjectType::DeviceDefinition); d != nullptr;
       d = DatabaseObject::FindNext(project.get(), d))
    left.push_back(d->GetName());
  EXPECT_EQ(left, (std::vector<std::wstring>{L"Used 1", L"Used 2"}));
}

TEST_F(ProjectTest, TimelineImageSettings) {
  SignalProbe layout(project->LayoutChanged);
  project->SetTimelineImage(token, L"C:\\Pictures\\wood.png", 40, false);
  EXPECT_TRUE(project->IsModified());
  project->MarkModified(token, false);
  project->SetTimelineImage(token, L"C:\\Pictures\\wood.png", 40, false);
  EXPECT_FALSE(project->IsModified());  // only prepared again
  // The second call changed no setting but still announced the layout.
  EXPECT_EQ(layout.count, 2);
  project->SetWindowImage(token, L"C:\\Pictures\\sky.jpg");
  EXPECT_EQ(project->GetWindowImagePath(), L"C:\\Pictures\\sky.jpg");
  // Copied by constructor, to show that the opacity and tint settings go along.
  Project copy(*project);
  EXPECT_EQ(copy.GetTimelineImageOpacity(), 40);
  EXPECT_FALSE(copy.TintsTimelineImage());
  EXPECT_FALSE(copy.IsNoteUnseen());
}

TEST_F(ProjectTest, FoldersForFilesStayInsideTheProject) {
  SaveInFolder();
  const std::wstring base = project->GetFolderPath();
  // Both missing levels are created; the last part is taken as the file name.
  EXPECT_EQ(project->CreateFolderForFile(base + L"Audio\\Drums\\kick.wav"), kFileOk);
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(folder.Path(L"Song")) / "Audio" / "Drums"));
  // Climbing out of the project folder with ".." is refused.
  EXPECT_EQ(project->CreateFolderForFile(base + L"..\\..\\Escape\\x.wav"), kFileFailed);
  // A folder cannot bear a reserved device name, so this fails as well.
  EXPECT_EQ(project->CreateFolderForFile(base + L"CON\\x.wav"), kFileFailed);
  // A path that does not lie under the project folder counts as success, but no folder is made for
  // it.
  EXPECT_EQ(project->CreateFolderForFile(folder.Path(L"Outside") + kSep + L"x.wav"), kFileOk);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder.Path(L"Outside"))));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder.Path(L"Escape"))));
}

TEST_F(ProjectTest, CopiesIntoMirroredFoldersWithNumbers) {
  SaveInFolder();
  const std::wstring source = folder.Path(L"take.wav");
  WriteFileBytes(source, "RIFF");
  // The slash is part of the name, not a level: the folder on disk becomes DrumsLoops.
  Folder* drums = Add<Folder>(*project, L"Drums/Loops");
  // A folder named ".." adds no level of its own, so files for it land in its parent's folder.
  Folder* dots = Add<Folder>(*drums, L"..");
  const std::wstring base = project->GetFolderPath();

  std::wstring path = source;
  // The path goes in as the source and comes back as the place of the copy.
  ASSERT_EQ(project->CopyFileIntoFolder(token, path, dots), kFileOk);
  EXPECT_EQ(path, base + L"DrumsLoops\\take.wav");
  EXPECT_EQ(ReadFileBytes(path), "RIFF");
  std::wstring second = source;
  ASSERT_EQ(project->CopyFileIntoFolder(token, second, drums), kFileOk);
  // The same source is copied again into the same folder, so the name is taken and gets a
  // four-digit number.
  EXPECT_EQ(second, base + L"DrumsLoops\\take_0001.wav");
  std::wstring third = source;
  ASSERT_EQ(project->CopyFileIntoFolder(token, third, project.get()), kFileOk);
  EXPECT_EQ(third, base + L"take.wav");
  EXPECT_EQ(ReadFileBytes(source), "RIFF");  // the original stays
}

// A file that turns up under the chosen name after the look-up (another
// program writing there meanwhile) is never replaced: the copy takes the
// next name.
TEST_F(ProjectTest, CopiesNeverReplaceAFileThatAppearedMeanwhile) {
  SaveInFolder();
  const std::wstring source = folder.Path(L"take.wav");
  WriteFileBytes(source, "RIFF");
  const std::wstring taken = project->GetFolderPath() + L"take.wav";
  WriteFileBytes(taken, "MINE");
  // The lambda below captures nothing, so it reaches the path through a static.
  static std::wstring hidden;
  hidden = taken;
  NativeFileCalls calls = FileSystemCalls();
  // Reports empty attributes for the taken path only, so that the look-up believes the name is
  // free; other paths get the real answer. The copying step then meets the existing file.
  calls.attributes = [](const std::wstring& path, FileAttributes* attributes) {
    if (path == hidden) {
      *attributes = {};
      return FileError::None;
    }
    return DefaultFileSystemCalls().attributes(path, attributes);
  };
  // Replaces the calls until the end of the test, after the files above were written.
  ScopedFileSystemCalls seam(calls);
  std::wstring path = source;
  ASSERT_EQ(project->CopyFileIntoFolder(token, path, project.get()), kFileOk);
  EXPECT_EQ(path, project->GetFolderPath() + L"take_0001.wav");
  // The existing file keeps its own bytes, and the copy went to the next number.
  EXPECT_EQ(ReadFileBytes(taken), "MINE");
  EXPECT_EQ(ReadFileBytes(path), "RIFF");
}

TEST_F(ProjectTest, FailedCopiesLeaveThePath) {
  std::wstring path = folder.Path(L"missing.wav");
  EXPECT_EQ(project->CopyFileIntoFolder(token, path, nullptr), kFileFailed);  // never saved: no folder
  SaveInFolder();
  // Only a negative result is asked for, since the exact error depends on the system.
  EXPECT_LT(project->CopyFileIntoFolder(token, path, nullptr), 0);
  EXPECT_EQ(path, folder.Path(L"missing.wav"));
  // The failed attempt must not leave an empty target behind.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder.Path(L"Song")) / "missing.wav"));
  // Ends in a separator, so there is no file name to copy to.
  std::wstring noName = folder.Path(L"") + kSep;
  EXPECT_EQ(project->CopyFileIntoFolder(token, noName, nullptr), kFileFailed);
}

}  // namespace
