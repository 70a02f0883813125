// The Notes pane's note-map menu on a real track: what it greys and checks,
// the enabled-note presets as undo steps, copying a map and pasting it
// across drum map modes as one step, and the Note Map dialog reached
// through the program's runner from the key column's right click.
#include <gtest/gtest.h>

#include <algorithm>

#include "regions/notes/note_map_clipboard.h"
#include "regions/notes/note_map_dialog_seam.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/regions/notes/notes_edit_fixture.h"

namespace {

using namespace note_map_command;

class NotesMenusTest : public NotesEditTest {
 protected:
  ~NotesMenusTest() override {
    ProcessNoteMapClipboard() = {};
    SetNoteMapDialogRunner({});
  }
  std::vector<std::wstring> MenuLog() {
    RecordingMenuSink sink;
    {
      MenuBuilder menu(sink);
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      Pane().BuildNoteMapMenu(token, menu);
    }
    return sink.log;
  }
  static bool Has(const std::vector<std::wstring>& log, const std::wstring& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
  }
};

TEST_F(NotesMenusTest, WithoutAnOuterTrackEveryItemIsGreyed) {
  ShowPane();
  const auto log = MenuLog();
  for (int id = kCustomize; id <= kPasteMap; ++id) EXPECT_TRUE(Has(log, L"1:grey " + std::to_wstring(id))) << id;
  Pane().RunNoteMapCommand(kEnableAll);
  EXPECT_EQ(Steps(), 0);
}

TEST_F(NotesMenusTest, PresetsAndTheDrumModeAreUndoSteps) {
  ShowPane(true);
  auto log = MenuLog();
  EXPECT_TRUE(Has(log, L"1:uncheck " + std::to_wstring(kDrumMode)));
  EXPECT_TRUE(Has(log, L"1:grey " + std::to_wstring(kPasteMap)));
  Pane().RunNoteMapCommand(kEnableGm);
  ASSERT_NE(track->GetNoteMap(), nullptr);
  EXPECT_EQ(track->GetNoteMap()->EnabledNotes().Count(), 61);
  EXPECT_TRUE(track->GetNoteMap()->IsEnabled(27) && track->GetNoteMap()->IsEnabled(87));
  EXPECT_EQ(LastStepName(), L"Enable GM drum kit notes");
  AddNote(40, 0, 100);
  AddNote(45, kBeat, 100);
  Pane().RunNoteMapCommand(kEnableUsed);
  EXPECT_EQ(track->GetNoteMap()->EnabledNotes(), NoteSet::Of({40, 45}));
  Pane().RunNoteMapCommand(kDrumMode);
  EXPECT_TRUE(track->Properties().drumMapMode);
  EXPECT_EQ(LastStepName(), L"Enable drum map mode");
  EXPECT_EQ(Steps(), 3);
}

TEST_F(NotesMenusTest, APastedMapAcrossDrumModesIsOneStepThatAlsoSwitchesTheMode) {
  ShowPane(true);
  // A track without a note map copies all notes enabled and nothing else.
  Pane().RunNoteMapCommand(kCopyMap);
  ASSERT_TRUE(ProcessNoteMapClipboard().present);
  EXPECT_EQ(ProcessNoteMapClipboard().enabled, NoteSet::All());
  SetNoteMap(NoteSet::Of({36, 38}), true);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    track->EnsureNoteMap().SetEntry(36, 40, L"Kick");
  }
  Pane().RunNoteMapCommand(kPasteMap);
  EXPECT_EQ(track->GetNoteMap()->EnabledNotes(), NoteSet::All());
  EXPECT_FALSE(track->Properties().drumMapMode);
  EXPECT_EQ(track->GetNoteMap()->Entry(36), nullptr);
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(LastStepName(), L"Paste Note Map");
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    sequence->History().Undo();
  }
  EXPECT_TRUE(track->Properties().drumMapMode);
  EXPECT_EQ(track->GetNoteMap()->EnabledNotes(), NoteSet::Of({36, 38}));
  // The drum map's copy pastes with its names in the same mode: one plain step.
  Pane().RunNoteMapCommand(kCopyMap);
  Pane().RunNoteMapCommand(kPasteMap);
  ASSERT_NE(track->GetNoteMap()->Entry(36), nullptr);
  EXPECT_EQ(track->GetNoteMap()->Entry(36)->name, L"Kick");
}

TEST_F(NotesMenusTest, TheKeyColumnsRightClickAsksTheRunnerForTheDialog) {
  std::vector<NoteMapDialogRequest> asked;
  SetNoteMapDialogRunner([&](const NoteMapDialogRequest& request) { asked.push_back(request); });
  ShowPane(true);
  NotesRegion& pane = Pane();
  const int y = pane.Metrics().RowTop(pane.Rows().noteToRow[60]) - pane.VerticalScroll() + 1;
  pane.ShowContextMenu({pane.KeyColumnX() + 2, y});
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].track, track);
  EXPECT_EQ(asked[0].object, sequence);
  EXPECT_EQ(asked[0].startNote, 60);
  pane.RunNoteMapCommand(kCustomize);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].startNote, -1);
}

}  // namespace
