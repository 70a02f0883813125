// The Progress dialog of a long operation on the virtual display: opened by
// the record through the program's observer on a clock the test sets, with
// the record's text and a bar in the template's frame, repainted at most
// once per pixel of the bar, and gone with the record. Its picture is
// compared with a reference (TARVIK_DIALOG_SHOTS names a folder to write
// new captures to instead).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "app/platform/wait_cursor.h"
#include "dialogs/app/program_progress_observer.h"
#include "dialogs/app/progress_dialog.h"
#include "gui/bitmap/bitmap.h"
#include "gui/controls/theme_palette.h"
#include "tests/dialogs/dialog_test_window_win32.h"
#include "tests/gui/images/screen_shots_win32.h"

using namespace tarvik_test;

namespace {

class ProgressDialogTest : public DialogWindowTest {
 protected:
  // The face and highlight entries as the program fills them, from the
  // system's colours.
  ProgressDialogTest() {
    ThemePalette& palette = CurrentThemePalette();
    savedFace = palette.Get(16);
    savedHighlight = palette.Get(20);
    palette.Set(16, GetSysColor(COLOR_BTNFACE));
    palette.Set(20, GetSysColor(COLOR_HIGHLIGHT));
  }
  ~ProgressDialogTest() override {
    CurrentThemePalette().Set(16, savedFace);
    CurrentThemePalette().Set(20, savedHighlight);
  }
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
  void CompareWithReferencePicture() {
    PumpMessages();
    RECT client{};
    GetClientRect(H(*dialog), &client);
    const PixelSize size{client.right, client.bottom};
    const std::vector<std::uint8_t> shot = CaptureRect(H(*dialog), {0, 0, size.width, size.height});
    if (const char* folder = std::getenv("TARVIK_DIALOG_SHOTS")) {
      WriteShotBmp(std::string(folder) + "\\progress_dialog.bmp", size, shot);
      return;
    }
    std::ifstream file(DIALOG_FIXTURES "/progress_dialog.png", std::ios::binary);
    const std::vector<std::uint8_t> png{std::istreambuf_iterator<char>(file), {}};
    Bitmap reference;
    ASSERT_TRUE(reference.LoadBytes(png.data(), png.size()));
    ASSERT_EQ(reference.Size(), size);
    int differing = 0;
    std::uint8_t* const* rows = reference.GetRows();
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x)
        if (std::memcmp(rows[y] + x * 3, shot.data() + y * ShotStride(size.width) + x * 3, 3) != 0) ++differing;
    EXPECT_EQ(differing, 0);
  }

  ColorValue savedFace = 0, savedHighlight = 0;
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
    CompareWithReferencePicture();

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
