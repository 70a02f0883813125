// The project save commands: the first save's folder and file, the sound
// paths, what a save writes and reports, save-as and the template saves.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program/projects/project_saving.h"
#include "core/files/path_utils.h"
#include "core/platform/native_file.h"
#include "core/text/utf8.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "model/project/project_settings.h"
#include "model/sounds/sound.h"
#include "model/sounds/sound_settings.h"
#include "storage/projectfile/project_save.h"
#include "tests/program/projects/save_services_recorder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/model_fixtures.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace {

// The switch lives outside the function because a free function cannot capture a test's state. A
// test that sets it has to clear it again.
bool replaceFailsInSavingTest = false;
FileError ReplaceFailingInSavingTest(const std::wstring& from, const std::wstring& to) {
  return replaceFailsInSavingTest ? FileError::AccessDenied : DefaultFileSystemCalls().replace(from, to);
}
// A rename made by another thread while a save puts its file in place.
DatabaseObject* renamedDuringReplace = nullptr;
FileError ReplaceAfterARename(const std::wstring& from, const std::wstring& to) {
  // With a null pointer this is the plain replace, so it can stay installed in rounds that need no
  // rename.
  if (renamedDuringReplace != nullptr) {
    ProjectLockGuard edit(ProjectLockGuard::Mode::Exclusive);
    renamedDuringReplace->SetName(edit, L"Renamed meanwhile");
  }
  return DefaultFileSystemCalls().replace(from, to);
}

class ProjectSavingTest : public ModelTest {
 protected:
  ProjectSavingTest() {
    SetProjectRootPath(root_.Path(L""));
    SetNewSoundFileFormat(L"wav");
  }
  // The root path outlives the fixture, so it is emptied before the next test.
  ~ProjectSavingTest() override { SetProjectRootPath(L""); }

  // Resetting project_ destroys the project of an earlier call, so pointers to it or its sounds
  // must not be used afterwards. The new one is marked as modified, the state a project with
  // unsaved work has, and ref_ is pointed at it for the save commands.
  Project* NewProject(const std::wstring& name) {
    project_.reset(new Project());
    project_->SetName(token, name);
    project_->MarkModified(token, true);
    ref_.SetTarget(token, project_.get());
    return project_.get();
  }
  // The parent takes the sound into its tree, so the returned pointer is only for looking at it
  // and changing it. A test that detaches the sound has to take care of its lifetime itself.
  Sound* AddSound(DatabaseObject& parent, const std::wstring& name) {
    auto* sound = new Sound(token);
    sound->AttachChild(token, parent, nullptr);
    sound->SetName(token, name);
    return sound;
  }
  std::vector<std::wstring> Messages() { return saved_.Messages(); }
  // The program's own form of a path in the folder.
  std::wstring Under(const std::wstring& name) const { return JoinPath(root_.Path(L""), name); }
  static bool Exists(const std::wstring& path) { return FileExists(path); }
  // Loads the file as a second project, independent of the one in memory, and deletes that copy
  // once its name is read. A file that cannot be loaded gives a marker text instead of a name.
  std::wstring ReadBackName(const std::wstring& path) {
    DatabaseObject* loaded = nullptr;
    if (LoadProjectFile(token, path, nullptr, &loaded) != kFileOk || loaded == nullptr) return L"<unreadable>";
    std::wstring name = loaded->GetName();
    loaded->Delete(token);
    return name;
  }

  TempFolder root_;
  SaveServicesRecorder saved_;
  // These references are short names for members of saved_, so saved_ has to stay declared above
  // them: members are initialised in the order of their declaration.
  const ProjectSaveServices& services_ = saved_.services;
  RecentProjectList& recent_ = saved_.recent;
  std::vector<SaveFileDialogRequest>& requests_ = saved_.requests;
  std::wstring& answer_ = saved_.answer;
  int& saveTasks_ = saved_.saveTasks;
  Owned<Project> project_;
  ObjectRef ref_;
};

// The name is cleaned first, then the first free folder of that name is taken. The file keeps the
// cleaned name without the number, since a new folder holds no other file of that name.
TEST_F(ProjectSavingTest, TheFirstSaveMakesAFreeFolderNamedAfterTheProject) {
  struct Case {
    const wchar_t* name;
    int taken;  // folders of that name, numbered _01 ..., that exist already
    const wchar_t* folder;
    const wchar_t* file;
  };
  // Characters such as the colon and control characters are dropped. If nothing usable is left, as
  // with "?*:" or "..", the name becomes "Project". "CON" is a reserved device name on Windows and
  // gets an underscore; in the last case it only appears once the control character is gone, so
  // that check has to follow the cleaning. The last literal is split because the C of "CON" would
  // otherwise be read as part of the hex escape.
  const Case cases[] = {
      {L"My: Song", 0, L"My Song", L"My Song.tvk"},
      {L"My: Song", 1, L"My Song_01", L"My Song.tvk"},
      {L"My: Song", 2, L"My Song_02", L"My Song.tvk"},
      {L"My: Song", 100, L"My Song_100", L"My Song.tvk"},
      {L"?*:", 0, L"Project", L"Project.tvk"},
      {L"..", 0, L"Project", L"Project.tvk"},
      {L"CON", 0, L"CON_", L"CON_.tvk"},
      {L"My\tSong\x01\x1f", 0, L"MySong", L"MySong.tvk"},
      {L"\x1f\x0a\x0d", 0, L"Project", L"Project.tvk"},
      {L"\x01" L"CON", 0, L"CON_", L"CON_.tvk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name));
    // Every case starts from an empty root; otherwise the folder "My Song" made by one case would
    // count as taken in the next.
    std::filesystem::remove_all(ToUtf8(root_.Path(L"")));
    std::filesystem::create_directories(ToUtf8(root_.Path(L"")));
    for (int i = 0; i < c.taken; ++i) {
      // The first taken folder has no number, the later ones at least two digits. With taken at 2,
      // "My Song" and "My Song_01" exist and the save must pick "My Song_02"; with 100 they reach
      // "_99", so the next is "_100".
      const std::wstring folder =
          i == 0 ? root_.Path(L"My Song") : root_.Path(L"My Song_" + std::wstring(i < 10 ? L"0" : L"") + std::to_wstring(i));
      std::filesystem::create_directories(ToUtf8(folder));
    }
    NewProject(c.name);
    ASSERT_EQ(SaveProject(services_, ref_, true), kFileOk);
    const std::wstring expected = JoinPath(Under(c.folder), c.file);
    EXPECT_EQ(project_->GetFilePath(), expected);
    EXPECT_TRUE(Exists(expected));
    EXPECT_FALSE(project_->IsModified());
    ASSERT_FALSE(recent_.Entries().empty());
    // The newest entry stands first in the recent list.
    EXPECT_EQ(recent_.Entries().front(), expected);
  }
  EXPECT_EQ(Messages(), std::vector<std::wstring>{});
}

// Sounds without a file get a path built from the project folder, the names of the folders above
// them and their own name.
TEST_F(ProjectSavingTest, NewSoundsGetFilesInTheProjectFolderWithoutAQuestion) {
  Project* project = NewProject(L"Song");
  Sound* kick = AddSound(*project, L"Kick.WAV");
  auto* drums = new Folder;
  drums->AttachChild(token, *project, nullptr);
  drums->SetName(token, L"Drums");
  Sound* snare = AddSound(*drums, L"Snare");
  auto* up = new Folder;
  up->AttachChild(token, *project, nullptr);
  up->SetName(token, L"..");
  // Dropping the two backslashes from this name leaves "....x", a plain file name.
  Sound* escape = AddSound(*up, L"..\\..\\x");

  // Without writing the sounds: their paths come first in every save.
  ASSERT_EQ(SaveProject(services_, ref_, false), kFileOk);
  const std::wstring folder = JoinPath(Under(L"Song"), L"");
  // An extension already in the name is not doubled: "Kick.WAV" loses it and gets the ending set
  // in the fixture.
  EXPECT_EQ(kick->GetFilePath(), folder + L"Kick.wav");
  EXPECT_EQ(snare->GetFilePath(), folder + L"Drums\\Snare.wav");
  EXPECT_TRUE(Exists(folder + L"Drums"));
  // A folder named ".." adds no level and a name never climbs out.
  EXPECT_EQ(escape->GetFilePath(), folder + L"....x.wav");
  // No file dialog was requested for the project or for its sounds.
  EXPECT_TRUE(requests_.empty());
}

// A left-over is the sound's file name followed by "Temp" and three digits, compared without
// regard to case. Two digits, another file's name or a different ending do not match, so those
// files stay.
TEST_F(ProjectSavingTest, ASaveRemovesTheTemporariesLeftBesideTheProjectsSoundFiles) {
  Project* project = NewProject(L"Song");
  AddSound(*project, L"Take");
  ASSERT_EQ(SaveProject(services_, ref_, false), kFileOk);
  const std::wstring folder = JoinPath(Under(L"Song"), L"");
  // The sound has its file's path and is not written again; the left-overs
  // of a save cut short lie beside that file, and other files beside them.
  const std::wstring leftovers[] = {folder + L"Take.wavTemp001", folder + L"take.WAVtemp999"};
  const std::wstring others[] = {folder + L"Take.wavTemp01", folder + L"Other.wavTemp001", folder + L"Take.wav.bak"};
  for (const std::wstring& path : leftovers) WriteFileBytes(path, "partial");
  for (const std::wstring& path : others) WriteFileBytes(path, "kept");
  // The round without changes has to come first, while the project is still unmodified from the
  // save above. It shows that the clean-up runs even when the project file itself needs no
  // writing.
  for (const bool modified : {false, true}) {
    SCOPED_TRACE(modified ? "with changes" : "without changes");
    if (modified) project->MarkModified(token, true);
    // The save of the round before removed these, so they are written anew; the other files are
    // written once and have to survive both rounds.
    for (const std::wstring& path : leftovers) WriteFileBytes(path, "partial");
    ASSERT_EQ(SaveProject(services_, ref_, false), kFileOk);
    for (const std::wstring& path : leftovers) EXPECT_FALSE(Exists(path)) << ToUtf8(path);
    for (const std::wstring& path : others) EXPECT_TRUE(Exists(path)) << ToUtf8(path);
  }
}

// A recorded file is deleted only when three things hold: its sound no longer exists, it lies in
// the project folder, and no sound in the project uses its path. Of the five takes only "Gone"
// meets all three at the first save, and "Undoable" joins it once its sound is released.
TEST_F(ProjectSavingTest, ARecordedFileGoesAtTheSaveAfterItsSoundLeftTheProjectAndEveryUndo) {
  Project* project = NewProject(L"Song");
  // This save gives the project its folder, which the paths of the takes below are built from.
  ASSERT_EQ(SaveProject(services_, ref_, false), kFileOk);
  const std::wstring folder = JoinPath(Under(L"Song"), L"");
  // Takes recorded into the folder; one of them beside a left-over of a
  // save cut short, and one in a folder the project does not own.
  Sound* kept = AddSound(*project, L"Kept");
  Sound* undoable = AddSound(*project, L"Undoable");
  Sound* gone = AddSound(*project, L"Gone");
  Sound* outside = AddSound(*project, L"Outside");
  Sound* shared = AddSound(*project, L"Shared");
  const std::wstring outsidePath = Under(L"Outside.wav");
  struct Take {
    Sound* sound;
    std::wstring path;
  };
  const Take takes[] = {{kept, folder + L"Kept.wav"},
                        {undoable, folder + L"Undoable.wav"},
                        {gone, folder + L"Gone.wav"},
                        {outside, outsidePath},
                        {shared, folder + L"Shared.wav"}};
  for (const Take& take : takes) {
    WriteFileBytes(take.path, "RIFF");
    take.sound->SetFilePath(token, take.path);
    // The path is remembered together with the sound's lifetime, not with its place in the tree.
    // That is how a detached sound that is still held can be told from a deleted one.
    project->Recorded().Remember(take.path, take.sound->Lifetime());
  }
  WriteFileBytes(folder + L"Gone.wavTemp001", "partial");
  // A copy in the project took over the shared take's path.
  AddSound(*project, L"Copy")->SetFilePath(token, folder + L"Shared.wav");
  // Deleted, but an undo history holds the sound: it may come back.
  undoable->Detach(token);
  // This owner stands in for the undo history: the sound is out of the project but still alive.
  Owned<Sound> held(undoable);
  // Gone from the project and every history.
  for (Sound* sound : {gone, outside, shared}) sound->Delete(token);
  project->MarkModified(token, true);

  ASSERT_EQ(SaveProject(services_, ref_, false), kFileOk);
  EXPECT_TRUE(Exists(folder + L"Kept.wav"));
  EXPECT_TRUE(Exists(folder + L"Undoable.wav"));
  EXPECT_FALSE(Exists(folder + L"Gone.wav"));
  // The left-over goes together with its recording, although no sound in the project has that path
  // any more.
  EXPECT_FALSE(Exists(folder + L"Gone.wavTemp001"));
  EXPECT_TRUE(Exists(outsidePath)) << "a file outside the project folder is never deleted";
  EXPECT_TRUE(Exists(folder + L"Shared.wav"));

  // The held sound's history lets go of it; the next save removes its file.
  held.reset();
  // The project is not marked as modified again, so the removal does not depend on there being
  // changes to save.
  ASSERT_EQ(SaveProject(services_, ref_, false), kFileOk);
  EXPECT_FALSE(Exists(folder + L"Undoable.wav"));
  EXPECT_TRUE(Exists(folder + L"Kept.wav"));
}

// Two witnesses show that the second save did no work: the task counter stays at 1, and the recent
// list, emptied in between, stays empty. The result is kFileOk all the same.
TEST_F(ProjectSavingTest, ASavedProjectWithoutChangesWritesNothing) {
  NewProject(L"Song");
  ASSERT_EQ(SaveProject(services_, ref_, true), kFileOk);
  ASSERT_EQ(saveTasks_, 1);
  recent_.Clear();
  EXPECT_EQ(SaveProject(services_, ref_, true), kFileOk);
  EXPECT_EQ(saveTasks_, 1);
  EXPECT_TRUE(recent_.Entries().empty());
}

// The new content is written to a temporary first and then put in place of the old file. Here that
// last step fails with AccessDenied, which is returned as kFileInaccessible, and the temporary is
// kept so that the work is not lost.
TEST_F(ProjectSavingTest, AFailedSaveIsReportedAndLeavesTheProjectModified) {
  NewProject(L"Song");
  // The first save makes the old file that the message later speaks of.
  ASSERT_EQ(SaveProject(services_, ref_, true), kFileOk);
  const std::wstring path = project_->GetFilePath();
  project_->SetName(token, L"Song");
  project_->MarkModified(token, true);
  recent_.Clear();
  // Starting from the default calls changes the replace step alone; the temporary is still really
  // written.
  NativeFileCalls calls = DefaultFileSystemCalls();
  calls.replace = ReplaceFailingInSavingTest;
  replaceFailsInSavingTest = true;
  FileStatus status = kFileOk;
  {
    // The failing call is in force for this one save and is taken back at the end of the block.
    ScopedFileSystemCalls injected(calls);
    status = SaveProject(services_, ref_, true);
  }
  replaceFailsInSavingTest = false;
  EXPECT_EQ(status, kFileInaccessible);
  EXPECT_TRUE(project_->IsModified());
  EXPECT_TRUE(recent_.Entries().empty());
  EXPECT_EQ(Messages(), std::vector<std::wstring>{
                            L"Could not save file 'Song.tvk'.\n\nFile is inaccessible.\n\nThe old file was left as it "
                            L"was. The new content was kept in 'Song.tvkTemp001'."});
  // No earlier temporary lies beside the file, so the number is 001.
  EXPECT_TRUE(Exists(path + L"Temp001"));
}

// Two levels above the project folder are missing. The save does not make them, so creating "Song"
// fails, and the message names the directory instead of a project file.
TEST_F(ProjectSavingTest, AProjectFolderThatCannotBeMadeIsReported) {
  SetProjectRootPath(Under(L"missing\\deeper"));
  NewProject(L"Song");
  EXPECT_LT(SaveProject(services_, ref_, true), 0);
  // The path stays empty, so the project still counts as one without a file.
  EXPECT_EQ(project_->GetFilePath(), L"");
  const std::vector<std::wstring> texts = Messages();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], L"Could not create directory '" + JoinPath(Under(L"missing\\deeper"), L"Song") +
                          L"'.\n\nFolder was not found.");
}

TEST_F(ProjectSavingTest, SaveAsCancelledChangesNothing) {
  NewProject(L"Song");
  // An empty answer from the file dialog means that the user cancelled.
  answer_.clear();
  EXPECT_EQ(SaveProjectAs(services_, ref_), kFileCancelled);
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].kind, SaveFileDialogKind::Project);
  EXPECT_EQ(requests_[0].title, L"Save Project 'Song'");
  EXPECT_EQ(requests_[0].suggestion, L"Song");
  EXPECT_EQ(project_->GetFilePath(), L"");
  EXPECT_TRUE(project_->IsModified());
  // A reference without a project gives 0, which is distinct from kFileCancelled above and from
  // the 1 that a completed save-as returns.
  ObjectRef none;
  EXPECT_EQ(SaveProjectAs(services_, none), 0);
}

// The project takes its name from the chosen file without the extension, "Other.tvk" giving
// "Other". This happens before the content is written, because the file already holds the new name
// when it is read back.
TEST_F(ProjectSavingTest, SaveAsWritesTheChosenFileAndTakesItsName) {
  NewProject(L"Song");
  answer_ = root_.Path(L"Other.tvk");
  EXPECT_EQ(SaveProjectAs(services_, ref_), 1);
  EXPECT_EQ(project_->GetFilePath(), answer_);
  EXPECT_EQ(project_->GetName(), L"Other");
  EXPECT_FALSE(project_->IsModified());
  EXPECT_EQ(ReadBackName(answer_), L"Other");
  EXPECT_EQ(recent_.Entries().front(), answer_);
}

// Both starting states are tried, because a normal save would clear the mark and set the path.
TEST_F(ProjectSavingTest, SavingAsATemplateKeepsThePathAndTheModifiedState) {
  for (const bool modified : {true, false}) {
    SCOPED_TRACE(modified);
    NewProject(L"Song");
    project_->MarkModified(token, modified);
    answer_ = root_.Path(modified ? L"A.tvk" : L"B.tvk");
    EXPECT_EQ(SaveProjectAsTemplate(services_, ref_), kFileOk);
    EXPECT_EQ(project_->IsModified(), modified);
    EXPECT_EQ(project_->GetFilePath(), L"");
    // This asks only that the template can be loaded, not which name it carries.
    EXPECT_NE(ReadBackName(answer_), L"<unreadable>");
    EXPECT_EQ(requests_.back().title, L"Save Project Template 'Song'");
  }
  // The templates are scanned again once after each of the two saves, and neither file enters the
  // recent projects.
  EXPECT_EQ(saved_.projectTemplateScans, 2);
  EXPECT_TRUE(recent_.Entries().empty());
}

// The template is a copy: marks that the save itself makes in the project
// (stored plug-in states) and edits made during it stay, so that closing
// the project still asks to keep them.
TEST_F(ProjectSavingTest, SavingAsATemplateKeepsTheMarksMadeSinceItBegan) {
  // Both rounds begin with an unmodified project and get their mark while the save is running: one
  // from the service that stores editor placements, the other from the rename just before the file
  // is replaced.
  for (const bool renameDuringReplace : {false, true}) {
    SCOPED_TRACE(renameDuringReplace ? "a rename during the write" : "a plug-in state stored by the save");
    NewProject(L"Song");
    project_->MarkModified(token, false);
    // A copy, so that the service set below applies to this round only and the recorder's own set
    // stays as it was.
    ProjectSaveServices services = services_;
    if (!renameDuringReplace)
      services.storeEditorPlacements = [this](const Project*) {
        ProjectLockGuard store(ProjectLockGuard::Mode::Exclusive);
        project_->MarkModified(store, true);
      };
    renamedDuringReplace = renameDuringReplace ? project_.get() : nullptr;
    NativeFileCalls calls = DefaultFileSystemCalls();
    calls.replace = ReplaceAfterARename;
    answer_ = root_.Path(renameDuringReplace ? L"A.tvk" : L"B.tvk");
    {
      ScopedFileSystemCalls injected(calls);
      EXPECT_EQ(SaveProjectAsTemplate(services, ref_), kFileOk);
    }
    // The next round's NewProject destroys this project, so the pointer must not be kept.
    renamedDuringReplace = nullptr;
    // The save must not put back the unmodified state it found at its start, since that would wipe
    // out the newer mark.
    EXPECT_TRUE(project_->IsModified());
    EXPECT_NE(ReadBackName(answer_), L"<unreadable>");
  }
}

}  // namespace
