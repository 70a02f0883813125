// Deleting a project: which of the three targets is offered (the project
// file, the folder, the project's files), the folder scan, stored paths
// that climb out of the project folder, and failures that are reported and
// keep the recent projects.

#include "app/openprojects/delete_project.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/refs/object_ref.h"
#include "model/sounds/sound.h"
#include "tests/app/openprojects/project_commands_fixture.h"

using namespace tarvik_test;

namespace {

#ifdef _WIN32
constexpr wchar_t kDeleteTestSeparator = L'\\';
#else
constexpr wchar_t kDeleteTestSeparator = L'/';
#endif

class DeleteProjectTest : public ProjectCommandsTest {
 protected:
  DeleteProjectTest() {
    services_.projectRootPath = [this] { return root_; };
    services_.deleteToRecycleBin = [this](const std::vector<std::wstring>& paths) {
      deleted_ = paths;
      return deleteStatus_;
    };
    root_ = At(L"Projects");
    std::filesystem::create_directories(std::filesystem::path(ToUtf8(root_)));
  }
  // A path in the test folder; "/" in rel becomes the system's separator.
  std::wstring At(std::wstring rel) const {
    for (wchar_t& c : rel)
      if (c == L'/') c = kDeleteTestSeparator;
    return InFolder(rel);
  }
  std::wstring Touch(const std::wstring& rel) {
    const std::wstring path = At(rel);
    std::filesystem::create_directories(std::filesystem::path(ToUtf8(path)).parent_path());
    WriteFileBytes(path, "x");
    return path;
  }
  // An open project saved at file with sounds at the given paths (all
  // made on disk).
  void OpenSaved(const std::wstring& file, const std::vector<std::wstring>& sounds) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    auto* project = new Project();
    project->SetFilePath(hold, Touch(file));
    for (const std::wstring& path : sounds) {
      auto* sound = new Sound(hold);
      sound->AttachChild(hold, *project, nullptr);
      sound->SetFilePath(hold, path);
    }
    projects_.Add(hold, project);
    reference_.SetTarget(hold, project);
    recent_.Add(project->GetFilePath());
  }

  std::wstring root_;
  std::vector<std::wstring> deleted_;
  FileStatus deleteStatus_ = kFileOk;
  ObjectRef reference_;
};

TEST_F(DeleteProjectTest, OffersTheFolderTheFilesOrTheFile) {
  struct Case {
    const char* what;
    std::wstring file;
    std::vector<std::wstring> sounds;  // relative to the test folder
    std::vector<std::wstring> extra;   // other files made on disk
    bool rootSet;
    std::wstring question;  // the first line of the prompt
    std::vector<std::wstring> targets;
  };
  const Case cases[] = {
      {"own folder with sounds in subfolders: the folder",
       L"Projects/Song/Song.tvk", {L"Projects/Song/Audio/Kick.wav", L"Projects/Song/Audio/Takes/Take 1.wav"}, {}, true,
       L"Are you sure you want to delete the project folder containing 3 files?", {L"Projects/Song"}},
      {"own folder with the project file alone",
       L"Projects/Song/Song.tvk", {}, {}, true,
       L"Are you sure you want to delete the project folder containing the project file 'Song.tvk'?", {L"Projects/Song"}},
      {"an unrelated file keeps the folder",
       L"Projects/Song/Song.tvk", {L"Projects/Song/Audio/Kick.wav"}, {L"Projects/Song/notes.txt"}, true,
       L"The project folder will not be deleted because it contains files not used by the project.",
       {L"Projects/Song/Audio/Kick.wav", L"Projects/Song/Song.tvk"}},
      {"a folder three levels down keeps the folder",
       L"Projects/Song/Song.tvk", {}, {L"Projects/Song/a/b/c/x.wav"}, true,
       L"The project folder will not be deleted because it contains files not used by the project.",
       {L"Projects/Song/Song.tvk"}},
      {"sounds of a library outside the folder are never deleted",
       L"Projects/Song/Song.tvk", {L"Library/Kick.wav"}, {}, true,
       L"Are you sure you want to delete the project folder containing the project file 'Song.tvk'?", {L"Projects/Song"}},
      {"saved in the root folder: the file",
       L"Projects/Song.tvk", {L"Projects/Kick.wav"}, {}, true,
       L"Are you sure you want to delete the project file 'Song.tvk'?", {L"Projects/Song.tvk"}},
      {"no root folder set: the file",
       L"Projects/Song/Song.tvk", {}, {}, false,
       L"Are you sure you want to delete the project file 'Song.tvk'?", {L"Projects/Song/Song.tvk"}},
      {"a folder outside the root: the file",
       L"Elsewhere/Song/Song.tvk", {}, {}, true,
       L"Are you sure you want to delete the project file 'Song.tvk'?", {L"Elsewhere/Song/Song.tvk"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(std::filesystem::path(ToUtf8(At(L"Projects/Song"))));
    std::vector<std::wstring> sounds;
    for (const std::wstring& s : c.sounds) sounds.push_back(Touch(s));
    for (const std::wstring& e : c.extra) Touch(e);
    const std::wstring saved = root_;
    if (!c.rootSet) root_.clear();
    OpenSaved(c.file, sounds);
    prompts_.clear();
    deleted_.clear();
    answers_ = {kPromptYes};
    DeleteProject(reference_);
    root_ = saved;
    ASSERT_EQ(prompts_.size(), 1u);
    EXPECT_EQ(prompts_[0].caption, L"Delete Project 'Song'");
    EXPECT_EQ(prompts_[0].text.substr(0, c.question.size()), c.question) << std::string(prompts_[0].text.begin(), prompts_[0].text.end());
    EXPECT_EQ(prompts_[0].buttons, (std::vector<int>{kPromptYes, kPromptNo}));
    EXPECT_EQ(prompts_[0].defaultButton, kPromptNo);
    std::vector<std::wstring> targets;
    for (const std::wstring& t : c.targets) targets.push_back(At(t));
    EXPECT_EQ(deleted_, targets);
    EXPECT_EQ(projects_.Count(), 0u);
    EXPECT_TRUE(recent_.Entries().empty());
  }
}

TEST_F(DeleteProjectTest, TheConfirmationListsTheFilesItDeletes) {
  OpenSaved(L"Projects/Song/Song.tvk", {Touch(L"Projects/Song/Audio/Kick.wav")});
  Touch(L"Projects/Song/notes.txt");
  DeleteProject(reference_);  // answered No
  ASSERT_EQ(prompts_.size(), 1u);
  const std::wstring& text = prompts_[0].text;
  EXPECT_NE(text.find(L"Do you want to delete 2 project related files within the project folder?"), std::wstring::npos);
  EXPECT_NE(text.find(L"\nSong.tvk"), std::wstring::npos);
  EXPECT_NE(text.find(std::wstring(L"\nAudio") + kDeleteTestSeparator + L"Kick.wav"), std::wstring::npos);
  EXPECT_TRUE(deleted_.empty()) << "declined: nothing deleted";
  EXPECT_EQ(projects_.Count(), 1u);
  EXPECT_EQ(recent_.Entries().size(), 1u);
}

TEST_F(DeleteProjectTest, StoredPathsClimbingOutOfTheFolderAreNeverProjectFiles) {
  const std::wstring outside = Touch(L"Documents/x.doc");
  const std::wstring sep(1, kDeleteTestSeparator);
  const std::wstring climbing = At(L"Projects/Song") + sep + L".." + sep + L".." + sep + L"Documents" + sep + L"x.doc";
  Touch(L"Projects/Song/notes.txt");
  OpenSaved(L"Projects/Song/Song.tvk", {climbing, Touch(L"Projects/Song/Kick.wav")});
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    const auto* project = static_cast<Project*>(static_cast<DatabaseObject*>(reference_.Get()));
    EXPECT_EQ(CollectProjectFiles(*project),
              (std::vector<std::wstring>{At(L"Projects/Song/Kick.wav"), At(L"Projects/Song/Song.tvk")}));
  }
  answers_ = {kPromptYes};
  DeleteProject(reference_);
  EXPECT_EQ(deleted_, (std::vector<std::wstring>{At(L"Projects/Song/Kick.wav"), At(L"Projects/Song/Song.tvk")}));
  for (const std::wstring& d : deleted_) EXPECT_NE(d, climbing);
}

TEST_F(DeleteProjectTest, FailuresAndAbortsAreReportedAndKeepTheRecentEntry) {
  struct Case {
    const char* what;
    FileStatus status;
    std::wstring message;
    bool error;
  };
  const Case cases[] = {
      {"aborted", kFileCancelled, L"The deletion of the project 'Song' was aborted.", false},
      {"locked", kFileLocked, L"Could not delete the project 'Song'.\n\nFile is locked by another process.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenSaved(L"Projects/Song/Song.tvk", {});
    deleteStatus_ = c.status;
    messages_.clear();
    answers_ = {kPromptYes};
    DeleteProject(reference_);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].text, c.message);
    EXPECT_EQ(messages_[0].error, c.error);
    EXPECT_EQ(recent_.Entries().size(), 1u);
    recent_.Clear();
  }
}

TEST_F(DeleteProjectTest, ANeverSavedProjectDoesNothing) {
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    auto* project = new Project();
    projects_.Add(hold, project);
    reference_.SetTarget(hold, project);
  }
  DeleteProject(reference_);
  EXPECT_TRUE(prompts_.empty());
  EXPECT_EQ(projects_.Count(), 1u);
}

}  // namespace
