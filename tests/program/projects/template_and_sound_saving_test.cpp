// The save commands that ask for a file: the track template, the file of a
// sound that has no place in a project folder, and saving every project.

#include <gtest/gtest.h>

#include "program/projects/project_saving.h"
#include "core/files/path_utils.h"
#include "model/project/open_project_list.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"
#include "storage/projectfile/project_save.h"
#include "tests/program/projects/save_services_recorder.h"
#include "tests/support/arrangement_fixtures.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace {

// Runs the save commands against a real temporary folder, with a recorder in place of the file
// dialog, the message queue and the save job. A test sets the recorder's answer, calls a command,
// then compares the returned code with what was asked for and what reached the disk. The answer
// starts empty, which counts as a cancelled dialog, so the first call in the template and sound
// tests takes the cancel path and the second, with a path set, the successful one.
class TemplateAndSoundSavingTest : public ArrangementTest {
 protected:
  std::wstring Under(const std::wstring& name) const { return JoinPath(folder_.Path(L""), name); }

  TempFolder folder_;
  SaveServicesRecorder saved_;
};

TEST_F(TemplateAndSoundSavingTest, ATrackTemplateIsWrittenAndTheListsRescanned) {
  Track* bass = Add(0);
  bass->SetName(token, L"Bass: Line");
  ObjectRef ref;
  ref.Set(bass);

  // The cancelled request is still recorded, so its texts can be checked: the title keeps the name
  // "Bass: Line", while the suggested file name drops the colon and becomes "Bass Line".
  EXPECT_EQ(SaveTrackTemplate(saved_.services, 2, ref), kFileCancelled);
  ASSERT_EQ(saved_.requests.size(), 1u);
  EXPECT_EQ(saved_.requests[0].kind, SaveFileDialogKind::TrackTemplate);
  EXPECT_EQ(saved_.requests[0].title, L"Save Track Template 'Bass: Line'");
  EXPECT_EQ(saved_.requests[0].suggestion, L"Bass Line");

  saved_.answer = Under(L"Bass.tvk");
  EXPECT_EQ(SaveTrackTemplate(saved_.services, 2, ref), kFileOk);
  EXPECT_EQ(saved_.trackTemplateScans, 1);
  DatabaseObject* loaded = nullptr;
  ASSERT_EQ(LoadProjectFile(token, saved_.answer, nullptr, &loaded), kFileOk);
  ASSERT_NE(loaded, nullptr);
  EXPECT_NE(loaded->FindFirstArrangement(), nullptr);
  // No owner holds the loaded object, so the test deletes it itself.
  loaded->Delete(token);
  EXPECT_TRUE(saved_.Messages().empty());
}

TEST_F(TemplateAndSoundSavingTest, ASoundWithoutAProjectFolderIsNamedByTheUser) {
  // A project whose path has no folder cannot place its sounds itself.
  project->SetFilePath(token, L"Song.tvk");
  auto* sound = new Sound(token);
  sound->AttachChild(token, *project, nullptr);
  sound->SetName(token, L"Kick?");
  ObjectRef ref;
  ref.Set(project.get());

  // Cancelling the one sound's dialog ends the whole save before the job starts: the task count
  // stays 0 and the sound keeps its empty path.
  EXPECT_EQ(SaveProject(saved_.services, ref, false), kFileCancelled);
  ASSERT_EQ(saved_.requests.size(), 1u);
  EXPECT_EQ(saved_.requests[0].kind, SaveFileDialogKind::Sound);
  EXPECT_EQ(saved_.requests[0].title, L"Save Sound 'Kick?'");
  EXPECT_EQ(saved_.requests[0].suggestion, L"Kick");
  EXPECT_EQ(sound->GetFilePath(), L"");
  EXPECT_EQ(saved_.saveTasks, 0);

  saved_.answer = Under(L"Chosen.wav");
  // This handler replaces the recorder's own, so requests no longer grow. It moves the project
  // into the temporary folder while the dialog is being answered, and Song.tvk is then expected
  // there.
  saved_.services.chooseSaveFile = [&](const SaveFileDialogRequest&) {
    // The next save of the project finds its folder.
    project->SetFilePath(token, Under(L"Song.tvk"));
    return saved_.answer;
  };
  EXPECT_EQ(SaveProject(saved_.services, ref, false), kFileOk);
  EXPECT_EQ(sound->GetFilePath(), saved_.answer);
  EXPECT_TRUE(FileExists(Under(L"Song.tvk")));
}

TEST_F(TemplateAndSoundSavingTest, SaveAllGoesOnAfterAFailure) {
  OpenProjectList list;
  auto* broken = new Project();
  broken->SetName(token, L"Broken");
  broken->SetFilePath(token, Under(L"missing\\Broken.tvk"));  // its folder is not there
  auto* fine = new Project();
  fine->SetFilePath(token, Under(L"Fine.tvk"));
  // The failing project goes in first, so that the good one behind it shows whether saving went
  // on.
  list.Add(token, broken);
  list.Add(token, fine);

  EXPECT_LT(SaveAllProjects(saved_.services, list), 0);
  EXPECT_TRUE(broken->IsModified());
  EXPECT_FALSE(fine->IsModified());
  EXPECT_TRUE(FileExists(Under(L"Fine.tvk")));
  // Messages() empties the queue as it reads, so a second call would find nothing.
  ASSERT_EQ(saved_.Messages().size(), 1u);
}

}  // namespace
