// The Favorite Folders dialog on a virtual display over a real folder list:
// each button changes the list at once, at the ends and on the empty row
// nothing happens, and the browser's start follows the inserted folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/lists/favorite_folders.h"
#include "dialogs/app/favorite_folders_dialog.h"
#include "tests/dialogs/scripted_dialog_win32.h"

using namespace tarvik_test;

// Named, so that a unity batch's neighbours keep their own names.
namespace favorite_folders_dialog_test {

using Scripted = ScriptedDialog<FavoriteFoldersDialog>;
using Paths = std::vector<std::wstring>;

// Runs the favorite folders dialog on a real folder list, with the folder browser replaced by a
// prepared answer. The dialog reads the list through a pointer and changes it through callbacks,
// which count the changes that took effect. Each Press opens a new dialog, while the list, the
// counter and the recorded browse starts carry on between openings.
class FavoriteFoldersDialogTest : public DialogTest {
 protected:
  FavoriteFoldersDialogServices Services() {
    FavoriteFoldersDialogServices s;
    s.list = &list_;
    // Insert, Set and Remove report whether they changed anything, and only then does the counter
    // move. The callbacks hold the fixture's address, so the dialog must not outlive it.
    s.insert = [this](const std::wstring& path, int index) { changes_ += list_.Insert(path, index) ? 1 : 0; };
    s.set = [this](int index, const std::wstring& path) { changes_ += list_.Set(index, path) ? 1 : 0; };
    s.remove = [this](int index) { changes_ += list_.Remove(index) ? 1 : 0; };
    s.setShowFullPath = [this](bool on) { list_.showFullPath = on; };
    // Records where the browser was asked to start, even when the answer is a cancel.
    s.browse = [this](WindowBase&, const std::wstring&, const std::wstring& start) {
      starts_.push_back(start);
      return picked_;
    };
    s.browseStart = L"C:\\Media";
    return s;
  }

  // Selects the row and presses the button, then reads the list's rows and
  // current row.
  void Press(int row, int button, Paths& rows, int& current) {
    // The script runs inside RunModalDialog, so rows and current are filled in only when that
    // returns.
    Scripted dialog(
        [&](Scripted& d) {
          d.Choose(FavoriteFoldersDialog::kListId, row, false);
          d.Click(button);
          rows.clear();
          for (int i = 0; i < d.List().GetCount(); ++i) rows.push_back(d.List().GetItemText(i));
          current = d.List().GetSelection();
        },
        Services());
    RunModalDialog(dialog);
  }

  FavoriteFolderList list_;
  int changes_ = 0;
  // Empty stands for a browse that was cancelled.
  std::optional<std::wstring> picked_;
  std::vector<std::wstring> starts_;
};

TEST_F(FavoriteFoldersDialogTest, ButtonsChangeTheListAtOnceAndDoNothingAtTheEndsOrOnTheEmptyRow) {
  const Paths abc{L"A", L"B", L"C"};
  struct Case {
    const char* what;
    int row;
    int button;
    Paths after;
    // The selection follows a moved folder: B goes from row 1 to 0 or 2. After a delete it stays
    // on the same row, now C, but deleting the last folder moves it up to row 1 and not on to the
    // empty row.
    int current;
  } cases[] = {
      {"up", 1, FavoriteFoldersDialog::kMoveUpId, {L"B", L"A", L"C"}, 0},
      {"down", 1, FavoriteFoldersDialog::kMoveDownId, {L"A", L"C", L"B"}, 2},
      {"up at the top", 0, FavoriteFoldersDialog::kMoveUpId, abc, 0},
      {"down at the bottom", 2, FavoriteFoldersDialog::kMoveDownId, abc, 2},
      {"delete", 1, FavoriteFoldersDialog::kDeleteId, {L"A", L"C"}, 1},
      {"delete the last", 2, FavoriteFoldersDialog::kDeleteId, {L"A", L"B"}, 1},
      {"delete on the empty row", 3, FavoriteFoldersDialog::kDeleteId, abc, 3},
      {"up on the empty row", 3, FavoriteFoldersDialog::kMoveUpId, abc, 3},
  };
  for (const Case& c : cases) {
    // Each case starts again from A, B, C. These inserts go straight to the list and so do not
    // move the counter.
    list_.Clear();
    for (const std::wstring& path : abc) list_.Insert(path, -1);
    Paths rows;
    int current = -1;
    Press(c.row, c.button, rows, current);
    EXPECT_EQ(list_.Paths(), c.after) << c.what;
    EXPECT_EQ(rows, c.after) << c.what << " (the empty end row is not counted)";
    EXPECT_EQ(current, c.current) << c.what;
  }
}

TEST_F(FavoriteFoldersDialogTest, InsertPutsThePickedFolderBeforeTheRowAndTheNextBrowseStartsThere) {
  Paths rows;
  int current = -1;
  // picked_ is still empty here, so the browse counts as cancelled.
  Press(0, FavoriteFoldersDialog::kInsertId, rows, current);
  EXPECT_TRUE(list_.Paths().empty()) << "a cancelled browse changes nothing";
  picked_ = L"D:\\Loops";
  Press(0, FavoriteFoldersDialog::kInsertId, rows, current);
  EXPECT_EQ(list_.Paths(), (Paths{L"D:\\Loops"})) << "an empty list gets the folder";
  EXPECT_EQ(rows, (Paths{L"D:\\Loops"}));
  picked_ = L"E:\\Kits";
  Press(1, FavoriteFoldersDialog::kInsertId, rows, current);  // the empty row: appended
  picked_ = L"F:\\First";
  Press(0, FavoriteFoldersDialog::kInsertId, rows, current);
  EXPECT_EQ(list_.Paths(), (Paths{L"F:\\First", L"D:\\Loops", L"E:\\Kits"}));
  EXPECT_EQ(starts_.front(), L"C:\\Media");

  // Within one opening the browser starts where the last insert was.
  std::vector<std::wstring> seen;
  Scripted dialog(
      [&](Scripted& d) {
        picked_ = L"G:\\One";
        d.Click(FavoriteFoldersDialog::kInsertId);
        // The second browse is cancelled, yet its start is still recorded, which is all that is
        // needed to see that it follows G:\One.
        picked_.reset();
        d.Click(FavoriteFoldersDialog::kInsertId);
        SendMessageW(d.Control(FavoriteFoldersDialog::kShowFullPathId), BM_SETCHECK, BST_CHECKED, 0);
        // BM_SETCHECK alone does not notify the dialog; the click after it makes the dialog pass
        // the box's state on.
        d.Click(FavoriteFoldersDialog::kShowFullPathId);
      },
      Services());
  // Drops the starts of the earlier openings. The first one below is C:\Media again, as the
  // remembered folder does not carry over to a new dialog.
  starts_.clear();
  RunModalDialog(dialog);
  EXPECT_EQ(starts_, (std::vector<std::wstring>{L"C:\\Media", L"G:\\One"}));
  // Four inserts took effect, D, E, F and G; the two cancelled browses add nothing.
  EXPECT_EQ(changes_, 4);
  EXPECT_TRUE(list_.showFullPath) << "the box's state goes to the list at once";
}

}  // namespace favorite_folders_dialog_test
