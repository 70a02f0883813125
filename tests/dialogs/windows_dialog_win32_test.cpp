// The Windows dialog over real windows on a virtual display: the rows and
// their states, the moves at both ends of the list, deleting a window while
// the dialog stays open, and switching the screen layout.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/signals/signal_queue.h"
#include "dialogs/frame/windows_dialog.h"
#include "tests/dialogs/scripted_dialog_win32.h"

using namespace tarvik_test;

namespace {

using ScriptedWindowsDialog = ScriptedDialog<WindowsDialog>;

// Runs the dialog over a main window and three others, a, b and c, and checks the rows, the
// manager's window order and the windows left afterwards. A script chooses rows and clicks buttons
// while the dialog is modal, and the locals it fills are checked once the dialog has closed.
// Changes reach the list through the signal queue, so scripts deliver pending signals before they
// read the rows again.
class WindowsDialogTest : public DialogTest {
 protected:
  WindowsDialogTest() {
    main_.reset(type_.Make("main"));
    main_->SetFrameRect({100, 100, 500, 400});
    manager.mainWindow = main_.get();
    // Only "a" is shown, before the main window: hiding or deleting a window
    // that is not the active one costs no wait for the focus to move.
    for (const char* tag : {"a", "b", "c"}) {
      windows_.push_back(type_.Make(tag));
      windows_.back()->SetFrameRect({150, 150, 200, 150});
    }
    windows_[0]->Show();
    main_->Show();
    // Lets the messages from showing the windows run before a test starts.
    PumpMessages();
  }
  // The manager's pointer is cleared here, while main_ still exists; main_ itself is destroyed
  // after this body.
  ~WindowsDialogTest() override {

    for (TaggedWindow* w : windows_) delete w;
    manager.mainWindow = nullptr;
  }

  // The listed windows' tags in the list order.
  std::vector<std::string> Order() {
    std::vector<std::string> tags;
    // Windows without a class record, such as the dialog, are skipped, as the cast holds only for
    // windows made by the test's type.
    for (WindowBase* w = manager.WindowOrder().First(); w != nullptr; w = manager.WindowOrder().Next(w))
      if (w->ClassRecord() != nullptr) tags.push_back(static_cast<TaggedWindow*>(w)->tag);
    return tags;
  }
  static std::vector<std::wstring> Rows(const WindowsDialog& dialog) {
    std::vector<std::wstring> rows;
    for (int i = 0; i < dialog.List().GetCount(); ++i) rows.push_back(dialog.List().GetItemText(i));
    return rows;
  }

  // Declared before main_ and so destroyed after it: the type outlives the window it made.
  TaggedWindowType type_;
  std::unique_ptr<TaggedWindow> main_;
  std::vector<TaggedWindow*> windows_;  // deleted by the test unless the dialog did
};

TEST_F(WindowsDialogTest, RowsNameTheWindowClassAndItsState) {
  // Screen numbers count from 0 but the row text counts from 1, so 2 reads as "screen 3".
  windows_[2]->SetScreenNumber(2);
  windows_[2]->MarkOpen();
  const std::wstring name = L"TarvikTestTagged";
  EXPECT_EQ(WindowsDialog::RowText(*windows_[0]), name + L"  <Open>");
  EXPECT_EQ(WindowsDialog::RowText(*windows_[1]), name);
  EXPECT_EQ(WindowsDialog::RowText(*windows_[2]), name + L"  <Open in screen 3>");

  std::vector<std::wstring> rows;
  ShotComparison shot;
  ScriptedWindowsDialog dialog(
      [&](ScriptedWindowsDialog& d) {
        rows = Rows(d);
        d.Choose(WindowsDialog::kWindowListId, 1, false);
        shot = d.Shot("windows_dialog");
      },
      WindowsDialog::ScreenSwitch{});
  ASSERT_EQ(RunModalDialog(dialog, main_.get()), IDOK);
  // The dialog itself has no window class and is not listed.
  EXPECT_EQ(rows, (std::vector<std::wstring>{name + L"  <Open>", name + L"  <Open>", name, name + L"  <Open in screen 3>"}));
  // Checked first because a pixel count means something only when both pictures have the same
  // size.
  ASSERT_TRUE(shot.referenceMatchesSize);
  EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
}

TEST_F(WindowsDialogTest, MovesStopAtTheEndsOfTheList) {
  ASSERT_EQ(Order(), (std::vector<std::string>{"main", "a", "b", "c"}));
  struct Case {
    int row;
    int button;
    std::vector<std::string> order;
    int selected;
  };
  // Each case starts from the order the one before left, so their sequence matters. The first two
  // push against the ends and change nothing, the third puts a above main, the fourth moves it
  // back, and the last swaps b and c. The selection follows the moved window, as from row 2 to row
  // 3.
  for (const Case& c : {Case{0, WindowsDialog::kMoveUpId, {"main", "a", "b", "c"}, 0},
                       Case{3, WindowsDialog::kMoveDownId, {"main", "a", "b", "c"}, 3},
                       Case{1, WindowsDialog::kMoveUpId, {"a", "main", "b", "c"}, 0},
                       Case{0, WindowsDialog::kMoveDownId, {"main", "a", "b", "c"}, 1},
                       Case{2, WindowsDialog::kMoveDownId, {"main", "a", "c", "b"}, 3}}) {
    SCOPED_TRACE(c.row);
    // No row has this value, so a script that didn't run can't pass.
    int selected = -1;
    ScriptedWindowsDialog dialog(
        [&](ScriptedWindowsDialog& d) {
          d.Choose(WindowsDialog::kWindowListId, c.row, false);
          d.Click(c.button);
          selected = d.List().GetSelection();
        },
        WindowsDialog::ScreenSwitch{});
    ASSERT_EQ(RunModalDialog(dialog, main_.get()), IDOK);
    EXPECT_EQ(Order(), c.order);
    EXPECT_EQ(selected, c.selected);
  }
}

TEST_F(WindowsDialogTest, DeleteRemovesTheRowAndTheWindowButNotTheMainWindow) {
  std::vector<std::wstring> rowsAfter;
  bool stillRunning = false;
  ScriptedWindowsDialog dialog(
      [&](ScriptedWindowsDialog& d) {
        d.Choose(WindowsDialog::kWindowListId, 2, false);  // "b"
        d.Click(WindowsDialog::kDeleteId);
        d.Choose(WindowsDialog::kWindowListId, 0, false);  // the main window stays
        d.Click(WindowsDialog::kDeleteId);
        // Delivers the signals of the deletion, so that the list has dropped the row before it is
        // read.
        SignalQueue::DeliverPending();
        rowsAfter = Rows(d);
        // Asked from within the script, since the handle is gone once the dialog has closed.
        stillRunning = IsWindow(static_cast<HWND>(d.Hwnd())) != FALSE;
      },
      WindowsDialog::ScreenSwitch{});
  ASSERT_EQ(RunModalDialog(dialog, main_.get()), IDOK);
  // The dialog has already deleted b, at index 1; taking its pointer out keeps the destructor from
  // deleting it a second time.
  windows_.erase(windows_.begin() + 1);
  // Four rows less one: the second Delete, on the main window, took nothing away.
  EXPECT_EQ(rowsAfter.size(), 3u);
  EXPECT_TRUE(stillRunning);
  EXPECT_EQ(Order(), (std::vector<std::string>{"main", "a", "c"}));
}

TEST_F(WindowsDialogTest, TheScreenChoiceSwitchesLayoutsAndTheRowsFollow) {
  std::vector<int> switched;
  std::vector<std::wstring> rows;
  int shownScreen = -1;
  ScriptedWindowsDialog dialog(
      [&](ScriptedWindowsDialog& d) {
        shownScreen = static_cast<int>(SendMessageW(d.Control(WindowsDialog::kScreenComboId), CB_GETCURSEL, 0, 0));
        d.Choose(WindowsDialog::kScreenComboId, 2, true);  // "Screen 3"
        SignalQueue::DeliverPending();
        rows = Rows(d);
      },
      [&](int screen) {
        switched.push_back(screen);
        manager.SetCurrentScreen(screen);
      });
  ASSERT_EQ(RunModalDialog(dialog, main_.get()), IDOK);
  EXPECT_EQ(shownScreen, 0);
  EXPECT_EQ(switched, std::vector<int>{2});
  const std::wstring name = L"TarvikTestTagged";
  // The main window stays open on the new screen, while a was left open on screen 0 and now reads
  // "screen 1". The others were never opened and have no state.
  EXPECT_EQ(rows, (std::vector<std::wstring>{name + L"  <Open>", name + L"  <Open in screen 1>", name, name}));
  // Returns to the first screen before the fixture takes its windows down.
  manager.SetCurrentScreen(0);
}

}  // namespace
