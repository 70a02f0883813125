// Note Map on the virtual display over a track of an arrangement: Return in
// the name field names the selected note and moves to the next lower one;
// OK makes the edits one "Customize note map" step and Cancel none; a
// loaded file that switches the mode is one step with the switch, a saved
// file reads back as the dialog's map; an initial note is selected and
// named; and the dialog looks as its reference.
#include <gtest/gtest.h>

#include <string>

#include "core/setup/ini_file.h"
#include "dialogs/edit/note_map_dialog.h"
#include "dialogs/edit/note_map_file.h"
#include "tests/dialogs/property_dialog_fixture_win32.h"
#include "tests/dialogs/scripted_dialog_win32.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace note_map_dialog_test {

using ND = NoteMapDialog;

// Each test drives a real modal dialog over one track named Drums, then checks the track and the
// arrangement's undo history. The token, the arrangement and the main window come from the base
// fixture.
class NoteMapDialogTest : public PropertyDialogTest {
 protected:
  // The remembered window position outlives a dialog, so it is forgotten first; otherwise an
  // earlier test could decide where this one opens.
  NoteMapDialogTest() {
    ND::LastPosition().Forget();
    track = new Track(token);
    arrangement->AddTrack(token, track, nullptr);
    track->SetName(token, L"Drums");
    arrangement->RebuildTrackStructure(token);
  }
  // Runs the dialog through the steps; the last one presses the button.
  int RunSteps(ND& dialog, std::deque<std::function<void()>> steps, int button = IDOK) {
    steps.push_back([&dialog, button] { Press(dialog, button); });
    DialogSteps run(std::move(steps));
    return RunModalDialog(dialog, main.get());
  }
  static int Caret(const ND& dialog) {
    return static_cast<int>(SendMessageW(Item(dialog, ND::kListId), LB_GETCARETINDEX, 0, 0));
  }
  // Makes one row the whole selection: index -1 clears every row of the multiple-selection list,
  // then the row is selected and given the caret. A list box sends no LBN_SELCHANGE for changes
  // made by message, so the notification is sent by hand; without it the dialog would not learn of
  // the new selection.
  static void SelectRow(const ND& dialog, int row) {
    HWND list = Item(dialog, ND::kListId);
    SendMessageW(list, LB_SETSEL, FALSE, -1);
    SendMessageW(list, LB_SETSEL, TRUE, row);
    SendMessageW(list, LB_SETCARETINDEX, static_cast<WPARAM>(row), 0);
    SendMessageW(H(dialog), WM_COMMAND, MAKEWPARAM(ND::kListId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  }
  // Gives an empty string for a track without a map, for a note without an entry and for an entry
  // without a name, so an empty result alone does not tell these apart.
  std::wstring NameOf(int note) const {
    const NoteMapEntry* entry = track->GetNoteMap() != nullptr ? track->GetNoteMap()->Entry(note) : nullptr;
    return entry != nullptr ? entry->name : std::wstring();
  }
  int Steps() const { return arrangement->History().Count(); }
  Track* track = nullptr;
  TempFolder folder;
};

TEST_F(NoteMapDialogTest, ReturnInTheNameFieldNamesTheNoteAndMovesDown) {
  ND dialog(token, *track, *arrangement);
  // Rows run from the highest note down, so note n is in row 127 - n: note 36 is in row 91, and
  // the next lower note, 35, in row 92.
  dialog.SetInitialNote(36);
  std::wstring caption;
  int defaultButton = 0, caretAfter = -1;
  ASSERT_EQ(RunSteps(dialog,
                     {[&] {
                        caption = ControlText(H(dialog));
                        defaultButton = LOWORD(SendMessageW(H(dialog), DM_GETDEFID, 0, 0));
                        SetWindowTextW(Item(dialog, ND::kNameId), L"Kick");
                        // Posted rather than sent, so that the key passes through the message
                        // loop, where dialog key handling turns Return into a press of the default
                        // button. A sent message would go straight to the edit control.
                        PostMessageW(Item(dialog, ND::kNameId), WM_KEYDOWN, VK_RETURN, 0);
                      },
                      [&] {
                        caretAfter = Caret(dialog);
                        // No Return follows this text. The next step is OK, which therefore has to
                        // take over the name from the field itself.
                        SetWindowTextW(Item(dialog, ND::kNameId), L"Rim");
                      }}),
            IDOK);
  EXPECT_EQ(caption, L"Note Map for Track: Drums");
  EXPECT_EQ(defaultButton, ND::kEditNextId) << "the name field has the focus and Return goes to Edit next";
  EXPECT_EQ(caretAfter, 127 - 35) << "the next lower note is selected";
  EXPECT_EQ(NameOf(36), L"Kick");
  EXPECT_EQ(NameOf(35), L"Rim") << "OK applies the name still being typed";
  ASSERT_EQ(Steps(), 1);
  EXPECT_EQ(arrangement->History().Last()->GetName(), L"Customize note map");
}

TEST_F(NoteMapDialogTest, CancelAndAnUnchangedOkLeaveTheTrackAlone) {
  // Cancel runs with edits made and OK with none, both on the same track, so the checks after the
  // loop cover the two passes together.
  for (int button : {IDCANCEL, IDOK}) {
    ND dialog(token, *track, *arrangement);
    ASSERT_EQ(RunSteps(dialog,
                       {[&] {
                          if (button == IDCANCEL) {
                            // Moving the focus to the list after typing means Cancel has to drop a
                            // name whose field has already been left, as well as the reset of the
                            // map.
                            Tick(dialog, ND::kResetMapId);
                            SetWindowTextW(Item(dialog, ND::kNameId), L"Lost");
                            FocusOn(dialog, ND::kListId);
                          }
                        }},
                       button),
              button);
  }
  EXPECT_EQ(Steps(), 0);
  // The track must still have no map at all; an empty one created by OK would fail here.
  EXPECT_EQ(track->GetNoteMap(), nullptr);
}

TEST_F(NoteMapDialogTest, ALoadedMapSwitchesTheModeInOneStepAndASavedOneReadsBack) {
  const std::wstring gm = folder.Path(L"gm.ini"), saved = folder.Path(L"saved.ini");
  {
    // The inner block ends the writer's life before the dialog opens the same file.
    IniFile file(gm);
    WriteNoteMapFile(file, GmDrumKitNoteMap());
    ASSERT_TRUE(file.Save());
  }
  ND dialog(token, *track, *arrangement);
  // These two hooks supply the paths that a user would otherwise pick, so no file picker opens
  // during the run.
  dialog.chooseLoadPath = [&] { return std::optional<std::wstring>(gm); };
  dialog.chooseSavePath = [&] { return std::optional<std::wstring>(saved); };
  ASSERT_EQ(RunSteps(dialog, {[&] { Tick(dialog, ND::kLoadId); },
                              [&] {
                                // Row 91 is note 36. The colour is reset between loading and
                                // saving, so the saved file has to match the dialog's copy as
                                // edited, not merely as loaded.
                                SelectRow(dialog, 127 - 36);
                                Tick(dialog, ND::kResetColorId);
                                Tick(dialog, ND::kSaveId);
                              }}),
            IDOK);
  ASSERT_EQ(Steps(), 1);
  EXPECT_EQ(arrangement->History().Last()->GetName(), L"Customize note map");
  EXPECT_TRUE(track->Properties().drumMapMode);
  EXPECT_EQ(NameOf(38), L"Snare Drum 1");
  NoteMapFileContent reread;
  IniFile file(saved);
  ASSERT_TRUE(ReadNoteMapFile(file, reread));
  // The copy is read from the dialog object after its window has closed, so it must outlast the
  // modal run.
  EXPECT_EQ(reread, dialog.Copy());
  ASSERT_TRUE(arrangement->History().Undo());
  EXPECT_FALSE(track->Properties().drumMapMode) << "one undo takes the switch back too";
  EXPECT_EQ(NameOf(38), L"");
}

TEST_F(NoteMapDialogTest, TheChosenColourGoesToEverySelectedNote) {
  ND dialog(token, *track, *arrangement);
  ColorValue offered = 0;
  // The colour parameter works both ways: it arrives holding the colour the picker would start
  // with and leaves holding the choice. Returning true accepts it.
  dialog.chooseColor = [&](ColorValue& color) {
    offered = color;
    color = 0x00336699;
    return true;
  };
  ASSERT_EQ(RunSteps(dialog, {[&] {
              SelectRow(dialog, 127 - 40);
              // Adds row 86, note 41, to the selection of row 87, note 40. No change notification
              // is sent for this second row, yet its note must get the colour too.
              SendMessageW(Item(dialog, ND::kListId), LB_SETSEL, TRUE, 127 - 41);
              Tick(dialog, ND::kSelectColorId);
            }}),
            IDOK);
  // The picker needs a real colour to start with, even though the selected notes have none yet.
  EXPECT_NE(offered, kNoNoteColor);
  ASSERT_NE(track->GetNoteMap(), nullptr);
  for (int note : {40, 41}) {
    ASSERT_NE(track->GetNoteMap()->Entry(note), nullptr) << note;
    EXPECT_EQ(track->GetNoteMap()->Entry(note)->mapping, 0x00336699) << note;
  }
  // Note 39 borders the selection. It may have no entry or an empty one; both count as untouched.
  const NoteMapEntry* untouched = track->GetNoteMap()->Entry(39);
  EXPECT_TRUE(untouched == nullptr || untouched->IsEmpty());
}

TEST_F(NoteMapDialogTest, LooksAsItsReference) {
  track->SetDrumMapMode(token, true);
  track->SetNoteMapEntry(token, 36, 0x000000C0, L"Kick");
  // The picture thus holds one coloured and named note, 36, and one disabled note, 37, next to the
  // initially selected note 38.
  NoteSet enabled = NoteSet::All();
  enabled.Set(37, false);
  track->SetEnabledNotes(token, enabled);
  ShotComparison shot;
  // The list has the focus, so that no caret blinks in the picture.
  ScriptedDialog<ND> dialog(
      [&](ScriptedDialog<ND>& d) {
        FocusOn(d, ND::kListId);
        shot = d.Shot("note_map_dialog");
      },
      token, *track, *arrangement);
  dialog.SetInitialNote(38);
  RunModalDialog(dialog, main.get());
  ExpectLikeReference(shot, "note_map_dialog");
}

}  // namespace note_map_dialog_test

