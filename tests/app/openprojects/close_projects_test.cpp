// Closing with the unsaved-changes prompt: the prompt's texts, the answers
// save, discard and cancel, and closing all projects only once every
// project was answered.

#include "app/openprojects/close_projects.h"

#include <gtest/gtest.h>

#include "core/refs/object_ref.h"
#include "model/sounds/sound.h"
#include "tests/app/openprojects/project_commands_fixture.h"

using namespace tarvik_test;

namespace {

class CloseProjectsTest : public ProjectCommandsTest {
 protected:
  CloseProjectsTest() {
    services_.saveProject = [this](ObjectRef& project, bool saveSounds) {
      EXPECT_TRUE(saveSounds);
      saved_.push_back(static_cast<Project*>(static_cast<DatabaseObject*>(project.Get())));
      return saveStatus_;
    };
  }
  // An open project with the modified flag as given and edited sounds.
  Project* OpenWith(const std::wstring& name, bool modified, int editedSounds) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    auto* project = new Project();
    project->SetFilePath(hold, InFolder(name + L".tvk"));
    for (int i = 0; i < editedSounds; ++i) {
      auto* sound = new Sound(hold);
      sound->AttachChild(hold, *project, nullptr);
      sound->SetFilePath(hold, InFolder(L"S" + std::to_wstring(i + 1) + L".wav"));
    }
    project->MarkModified(hold, modified);
    projects_.Add(hold, project);
    return project;
  }
  bool Close(Project* project, bool exiting = false) {
    ObjectRef reference;
    {
      ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
      reference.SetTarget(hold, project);
    }
    return CloseProjectWithPrompt(reference, true, true, exiting, false);
  }

  std::vector<Project*> saved_;
  FileStatus saveStatus_ = kFileOk;
};

TEST(ClosePromptTextTest, TextsOfThePrompt) {
  EXPECT_EQ(ClosePromptText(L"Song", false, {}), L"");
  EXPECT_EQ(ClosePromptText(L"Song", true, {}), L"Do you want to save changes to the project 'Song'?");
  EXPECT_EQ(ClosePromptText(L"Song", true, {L"Kick"}),
            L"The following objects have unsaved changes:\n\nProject:\nSong\n\nSound:\nKick\n\n"
            L"Do you want to save changes to these objects?");
  EXPECT_EQ(ClosePromptText(L"Song", false, {L"Kick", L"Snare"}),
            L"The following objects have unsaved changes:\n\nSounds:\nKick\nSnare\n\n"
            L"Do you want to save changes to these objects?");
  std::vector<std::wstring> twelve;
  for (int i = 1; i <= 12; ++i) twelve.push_back(L"S" + std::to_wstring(i));
  EXPECT_EQ(ClosePromptText(L"Song", false, twelve),
            L"The following objects have unsaved changes:\n\nSounds:\nS1\nS2\nS3\nS4\nS5\nS6\nS7\nS8\n...\n"
            L"Total number of edited sounds: 12\n\nDo you want to save changes to these objects?");
  std::vector<std::wstring> eight(twelve.begin(), twelve.begin() + 8);
  EXPECT_EQ(ClosePromptText(L"Song", false, eight).find(L"..."), std::wstring::npos);
}

TEST_F(CloseProjectsTest, PromptListsTheEditedSoundsWithCancelAsDefault) {
  Project* project = OpenWith(L"Song", false, 12);
  answers_ = {kPromptNo};
  EXPECT_TRUE(Close(project, true));
  ASSERT_EQ(prompts_.size(), 1u);
  const UserPrompt& prompt = prompts_[0];
  EXPECT_EQ(prompt.caption, L"Exit Tarvik");
  EXPECT_EQ(prompt.text, ClosePromptText(L"Song", false, {L"S1", L"S2", L"S3", L"S4", L"S5", L"S6", L"S7", L"S8",
                                                          L"S9", L"S10", L"S11", L"S12"}));
  EXPECT_EQ(prompt.buttons, (std::vector<int>{kPromptYes, kPromptNo, kPromptCancel}));
  EXPECT_EQ(prompt.defaultButton, kPromptCancel);
  EXPECT_EQ(prompt.cancelButton, kPromptCancel);
  EXPECT_EQ(promptsUnderLock_, 0) << "a modal prompt never runs inside a hold of the project lock";
  EXPECT_EQ(projects_.Count(), 0u) << "discarded and closed";
  EXPECT_TRUE(saved_.empty());
}

TEST_F(CloseProjectsTest, AnswersSaveDiscardAndCancel) {
  struct Case {
    const char* what;
    int answer;
    FileStatus saveStatus;
    bool result;
    bool savedOnce;
  };
  const Case cases[] = {
      {"yes saves, then closes", kPromptYes, kFileOk, true, true},
      {"yes with a failed save stays open", kPromptYes, kFileDiskFull, false, true},
      {"yes with a cancelled sound dialog stays open", kPromptYes, kFileCancelled, false, true},
      {"no discards", kPromptNo, kFileOk, true, false},
      {"cancel keeps it", kPromptCancel, kFileOk, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Project* project = OpenWith(L"Song", true, 0);
    answers_ = {c.answer};
    saveStatus_ = c.saveStatus;
    saved_.clear();
    prompts_.clear();
    EXPECT_EQ(Close(project), c.result);
    ASSERT_EQ(prompts_.size(), 1u);
    EXPECT_EQ(prompts_[0].caption, L"Close Project");
    EXPECT_EQ(saved_.size(), c.savedOnce ? 1u : 0u);
    EXPECT_EQ(projects_.Count(), c.result ? 0u : 1u);
    projects_.CloseAll();
  }
}

TEST_F(CloseProjectsTest, NothingToSaveClosesWithoutAsking) {
  Project* project = OpenWith(L"Song", false, 0);
  EXPECT_TRUE(Close(project));
  EXPECT_TRUE(prompts_.empty());
  EXPECT_EQ(projects_.Count(), 0u);
}

TEST_F(CloseProjectsTest, CancellingTheSecondOfThreeKeepsAllThreeOpen) {
  OpenWith(L"A", true, 0);
  OpenWith(L"B", true, 1);
  OpenWith(L"C", true, 0);
  answers_ = {kPromptNo, kPromptCancel};
  EXPECT_FALSE(CloseAllProjects(true, false));
  EXPECT_EQ(prompts_.size(), 2u);
  EXPECT_EQ(projects_.Count(), 3u);

  prompts_.clear();
  answers_ = {kPromptNo, kPromptYes, kPromptNo};
  EXPECT_TRUE(CloseAllProjects(false, false));
  EXPECT_EQ(prompts_.size(), 3u);
  EXPECT_EQ(saved_.size(), 1u);
  EXPECT_EQ(projects_.Count(), 0u) << "all closed at once after the last answer";
}

TEST_F(CloseProjectsTest, SavingWithoutAskingSavesEveryChangedProject) {
  OpenWith(L"A", true, 0);
  OpenWith(L"B", false, 0);
  OpenWith(L"C", false, 2);
  EXPECT_TRUE(CloseAllProjects(true, true));
  EXPECT_TRUE(prompts_.empty());
  EXPECT_EQ(saved_.size(), 2u);
  EXPECT_EQ(projects_.Count(), 0u);
}

}  // namespace
