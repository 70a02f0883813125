// The file browser's marks of the files the shown project uses follow the
// project while the panel is shown: a sound relinked to a listed file, or a
// new window picture, marks that file at the next delivery, without a
// rescan of the folder. A page floating in a window of its own follows the
// main window's frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/files/path_identity.h"
#include "core/signals/signal_queue.h"
#include "model/objects/model_signals.h"
#include "model/project/open_project_list.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "pages/browser/browser_page.h"
#include "pages/frame/project_window_frame.h"
#include "tests/gui/widgets/widget_fixtures.h"
#include "tests/pages/start/project_tree_files.h"

using namespace tarvik_test;

namespace {

class UsedMarksTest : public ::testing::Test {
 protected:
  UsedMarksTest() {
    ModelSignals::Create();
    for (const wchar_t* name : {L"Kick.wav", L"Snare.wav", L"Wall.png"}) MakeFileBelow(folder, name);
    {
      ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
      project = new Project();
      sound = new Sound(hold);
      sound->AttachChild(hold, *project, nullptr);
      projects.Add(hold, project);
    }
    FrameEnvironment env;
    env.browser.documentsFolder = [this] { return shown; };
    env.openProjects = &projects;
    frame = std::make_unique<ProjectWindowFrame>(std::move(env));
    frame->AttachToWindow(&window);
    frame->SetShown(true);
    frame->SetRect({0, 0, 1200, 700});
    frame->SelectPage(frame->ProjectPages().front().get());
    Panel().SetAllFiles(true);  // the picture is listed too
    Panel().OnShown(true);
    SignalQueue::DeliverPending();
  }
  ~UsedMarksTest() override {
    frame.reset();
    projects.CloseAll();
    ModelSignals::Destroy();
  }

  FileBrowserPanel& Panel() { return frame->Browser().FilePanel(); }
  bool Used(const wchar_t* name) { return UsedIn(Panel(), name); }
  static bool UsedIn(FileBrowserPanel& panel, const wchar_t* name) {
    for (const ListRow& row : panel.List().Rows())
      if (auto* entry = static_cast<FileEntry*>(row.data); entry->name == name) return entry->used;
    ADD_FAILURE() << "no row";
    return false;
  }
  std::wstring Listed(const wchar_t* name) const { return shown + kNativeSeparator + name; }

  TempFolder folder;
  std::wstring shown = NormalizePath(folder.Path(L""));
  OpenProjectList projects;
  Project* project = nullptr;
  Sound* sound = nullptr;
  FakeWindow window;
  std::unique_ptr<ProjectWindowFrame> frame;
};

TEST_F(UsedMarksTest, ARelinkedSoundOrANewPictureMarksItsFileAtTheNextDelivery) {
  ASSERT_EQ(frame->CurrentPage()->GetProject(), project);
  EXPECT_FALSE(Used(L"Kick.wav") || Used(L"Snare.wav") || Used(L"Wall.png"));
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    sound->SetFilePath(hold, Listed(L"Snare.wav"));
  }
  SignalQueue::DeliverPending();
  EXPECT_TRUE(Used(L"Snare.wav"));
  EXPECT_FALSE(Used(L"Kick.wav"));

  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    sound->SetFilePath(hold, Listed(L"Kick.wav"));
    project->SetWindowImage(hold, Listed(L"Wall.png"));
  }
  SignalQueue::DeliverPending();
  EXPECT_TRUE(Used(L"Kick.wav"));
  EXPECT_FALSE(Used(L"Snare.wav")) << "the old file is free again";
  EXPECT_TRUE(Used(L"Wall.png"));

  // A hidden panel follows nothing.
  Panel().OnShown(false);
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    sound->SetFilePath(hold, Listed(L"Snare.wav"));
  }
  SignalQueue::DeliverPending();
  EXPECT_FALSE(Used(L"Snare.wav"));
}

// A page in a window of its own has no frame among its ancestors: with the
// main window's frame as its fallback, its file browser marks the files of
// that frame's project and its object browser lists the project; without
// one it follows nothing.
TEST_F(UsedMarksTest, APageOutsideAnyFrameFollowsTheMainFramesProject) {
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
    sound->SetFilePath(hold, Listed(L"Kick.wav"));
  }
  SignalQueue::DeliverPending();
  for (const bool withMainFrame : {true, false}) {
    SCOPED_TRACE(withMainFrame ? "with the main frame" : "without a frame");
    FileBrowserServices files;
    files.documentsFolder = [this] { return shown; };
    ObjectBrowserServices objects;
    if (withMainFrame) files.mainFrame = objects.mainFrame = [this] { return frame.get(); };
    BrowserPage floating(files, objects);
    FakeWindow own;
    floating.AttachToWindow(&own);
    floating.SetRect({0, 0, 800, 600});
    floating.SetShown(true);
    SignalQueue::DeliverPending();
    EXPECT_EQ(UsedIn(floating.FilePanel(), L"Kick.wav"), withMainFrame);
    EXPECT_FALSE(UsedIn(floating.FilePanel(), L"Snare.wav"));
    {
      ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
      EXPECT_EQ(floating.ObjectPanel().GetSubject(hold), withMainFrame ? project : nullptr);
    }
    floating.SetShown(false);
  }
}

}  // namespace
