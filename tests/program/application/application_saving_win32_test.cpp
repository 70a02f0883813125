// The program's save of a project with its edited sounds: the project
// command runs the "Saving File" dialog over the started application, whose
// worker writes the sounds and the project file, and the project's mark is
// cleared.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "program/application/main_window.h"
#include "app/openprojects/project_services.h"
#include "model/project/open_project_list.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"
#include "tests/program/application/application_fixture_win32.h"
#include "tests/gui/windows/dialog_steps_win32.h"
#include "tests/support/channel_samples.h"

namespace {

using tarvik_test::ApplicationLifecycleTest;

bool seenSavingDialog = false;
void CALLBACK LookForTheSavingDialog(HWND, UINT, UINT_PTR, DWORD) {
  if (FindThreadWindow(L"#32770", L"Saving File") != nullptr) seenSavingDialog = true;
}

// A modified project "Song.tvk" of two edited mono sounds in the folder,
// held by the reference; open in the program's list when listed.
Project* MakeSongWithTwoSounds(Application& application, const std::wstring& folder, ObjectRef& ref, bool listed) {
  CreateDirectoryW(folder.c_str(), nullptr);
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  auto* project = new Project();
  project->SetFilePath(token, JoinPath(folder, L"Song.tvk"));
  for (int i = 1; i <= 2; ++i) {
    auto* sound = new Sound(token);
    sound->AttachChild(token, *project, nullptr);
    sound->SetFormat(token, channel_layout::kMono, 16, 4000);
    sound->SetSampleRate(token, 44100);
    tarvik_test::WriteSamples16(token, *application.GetSampleBlockCache(), *sound->GetChannel(0),
                                std::vector<std::int16_t>(4000, std::int16_t(100 * i)));
    sound->SetFilePath(token, JoinPath(folder, L"Take" + std::to_wstring(i) + L".wav"));
  }
  project->MarkModified(token, true);
  ref.SetTarget(token, project);
  if (listed) application.OpenProjects().Add(token, project);
  return project;
}

// Runs the save, watching for the dialog it shows from a timer of the GUI
// thread, then checks the dialog was seen, the files written and the mark
// cleared.
void ExpectSavedWithTheDialog(const std::function<void()>& save, const std::wstring& folder, Project* project) {
  seenSavingDialog = false;
  const UINT_PTR timer = SetTimer(nullptr, 0, 40, &LookForTheSavingDialog);
  save();
  KillTimer(nullptr, timer);
  EXPECT_TRUE(seenSavingDialog);
  for (const wchar_t* name : {L"Song.tvk", L"Take1.wav", L"Take2.wav"})
    EXPECT_TRUE(FileExists(JoinPath(folder, name))) << name;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  EXPECT_FALSE(project->IsModified());
}

TEST_F(ApplicationLifecycleTest, SavingAProjectWithSoundsShowsTheSavingDialogAndWritesTheFiles) {
  PrepareDocuments({});
  auto application = MakeApplication();
  ASSERT_TRUE(application->Init());
  const std::wstring folder = root_.Path(L"Song");
  ObjectRef ref;
  Project* project = MakeSongWithTwoSounds(*application, folder, ref, false);

  ExpectSavedWithTheDialog([&] { EXPECT_EQ(CurrentProjectServices().saveProject(ref, true), kFileOk); }, folder,
                           project);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    ref.Reset();
    project->Delete(token);
  }
  application->Exit();
}

// The frame's Save All Changes, as the product menu's item gives it to the
// main window, saves an open project with its sounds through the dialog.
TEST_F(ApplicationLifecycleTest, SaveAllChangesFromTheMainWindowSavesAnOpenProjectWithItsSounds) {
  PrepareDocuments({});
  auto application = MakeApplication();
  ASSERT_TRUE(application->Init());
  const std::wstring folder = root_.Path(L"Song");
  ObjectRef ref;
  Project* project = MakeSongWithTwoSounds(*application, folder, ref, true);
  ref.Reset();

  HWND main = static_cast<HWND>(application->GetMainWindow()->Hwnd());
  ExpectSavedWithTheDialog([main] { SendMessageW(main, WM_COMMAND, 32912, 0); }, folder, project);
  application->Exit();
}

}  // namespace
