// The Progress dialog of a long operation on the virtual display: opened by
// the record through the program's observer on a clock the test sets, with
// the record's text and a bar in the template's frame, repainted at most
// once per pixel of the bar, and gone with the record. Its picture is
// compared with a reference.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/platform/wait_cursor.h"
#include "dialogs/app/program_progress_observer.h"
#include "dialogs/app/progress_dialog.h"
#include "tests/dialogs/dialog_test_window_win32.h"
#include "tests/gui/images/screen_shots_win32.h"

using namespace tarvik_test;

namespace {

class ProgressDialogTest : public DialogWindowTest {
 protected:
  std::unique_ptr<ProgressView> MakeDialog(const std::wstring& text) {
    auto made = std::make_unique<ProgressDialog>();
    dialog = made.get();
    made->Open(text);
    return made;
  }
  // The bar's frame, in the dialog's client coordinates.
  Rect FrameControlRect() const {
    RECT r{};
    HWND frame = GetDlgItem(H(*dialog), ProgressDialog::kBarId);
    GetWindowRect(frame, &r);
    MapWindowPoints(nullptr, H(*dialog), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
  }
  ShotComparison Shot() {
    PumpMessages();
    RECT client{};
    GetClientRect(H(*dialog), &client);
    const Rect rect{0, 0, client.right, client.bottom};
    return CheckReferenceShot(CaptureRect(H(*dialog), rect), {rect.width, rect.height}, "progress_dialog");
  }

  WaitCursor cursor;
  std::uint32_t now = 0;
  ProgressDialog* dialog = nullptr;
  ProgramProgressObserver observer{
      cursor, [this](const std::wstring& text) { return MakeDialog(text); }, [this] { return now; }};
};

TEST_F(ProgressDialogTest, ALongOperationShowsTheDialogWithItsTextAndItsBar) {
  HWND window = nullptr;
  {
    ProgressTask task({}, &observer);
    task.SetText(L"Delete segment");
    now = 150;
    task.SetProgress(0.25);
    EXPECT_TRUE(task.HoldsBusyCursor());
    EXPECT_EQ(dialog, nullptr);
    now = 700;
    task.SetProgress(0.3);
    ASSERT_NE(dialog, nullptr);
    window = H(*dialog);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(dialog->DialogResourceId(), 1051);
    EXPECT_EQ(dialog->Text().GetText(), L"Delete segment...");
    const Rect frame = FrameControlRect();
    const Rect& bar = dialog->Bar().BarRect();
    EXPECT_EQ(bar.x, frame.x);
    EXPECT_EQ(bar.y, frame.y);
    EXPECT_EQ(bar.width, frame.width);
    EXPECT_EQ(bar.height, frame.height);
    ASSERT_GT(bar.width, 300);  // 306 dialog units

    task.SetProgress(0.5);
    const ShotComparison shot = Shot();
    EXPECT_TRUE(shot.referenceMatchesSize);
    EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;

    for (int i = 1; i <= 100000; ++i) task.SetProgress(0.5 + 0.5 * i / 100000.0);
    EXPECT_LE(dialog->BarRepaints(), bar.width);
    EXPECT_GE(dialog->BarRepaints(), bar.width / 2);
    task.SetText(L"Copy");
    EXPECT_EQ(dialog->Text().GetText(), L"Copy...");
  }
  EXPECT_FALSE(IsWindow(window)) << "the record took its dialog along";
  EXPECT_EQ(cursor.Count(), 0);
}

}  // namespace
