// Where each save file dialog starts and what it suggests.

#include <gtest/gtest.h>

#include "app/projects/save_file_dialog_plan.h"
#include "model/sounds/sound_settings.h"

namespace {

TEST(SaveFileDialogPlanTest, TheSuggestionsFolderElseTheBrowseFolderOfItsKind) {
  FolderSettings folders;
  folders.SetProjectBrowsePath(L"C:\\Browse\\Projects");
  folders.SetProjectTemplateBrowsePath(L"C:\\Browse\\Templates");
  folders.SetTrackTemplateBrowsePath(L"C:\\Browse\\Tracks");
  folders.SetMediaBrowsePath(L"C:\\Browse\\Media");
  SetNewSoundFileFormat(L"aiff");
  struct Case {
    SaveFileDialogKind kind;
    const wchar_t* suggestion;
    const wchar_t* directory;
    const wchar_t* fileName;
    const wchar_t* extension;
    FolderPath kept;
  };
  const Case cases[] = {
      {SaveFileDialogKind::Project, L"D:\\Music\\Song.tvk", L"D:\\Music\\", L"Song.tvk", L"tvk", FolderPath::kProjectBrowse},
      {SaveFileDialogKind::Project, L"Song", L"C:\\Browse\\Projects", L"Song", L"tvk", FolderPath::kProjectBrowse},
      {SaveFileDialogKind::ProjectTemplate, L"Song", L"C:\\Browse\\Templates", L"Song", L"tvk",
       FolderPath::kProjectTemplateBrowse},
      {SaveFileDialogKind::TrackTemplate, L"Bass", L"C:\\Browse\\Tracks", L"Bass", L"tvk",
       FolderPath::kTrackTemplateBrowse},
      {SaveFileDialogKind::Sound, L"Kick", L"C:\\Browse\\Media", L"Kick", L"aiff", FolderPath::kMediaBrowse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const SaveFileDialogPlan plan = PlanSaveFileDialog({c.kind, L"Title", c.suggestion}, folders);
    EXPECT_EQ(plan.title, L"Title");
    EXPECT_EQ(plan.directory, c.directory);
    EXPECT_EQ(plan.fileName, c.fileName);
    EXPECT_EQ(plan.defaultExtension, c.extension);
    EXPECT_EQ(plan.browsePath, c.kept);
  }
  SetNewSoundFileFormat(L"wav");
}

}  // namespace
