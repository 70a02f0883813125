// A project window on the virtual display: the frame's tabs and pages as
// they are drawn, against a reference picture, and its title.
#include <windows.h>

#include <gtest/gtest.h>

#include "core/catalogue/text_catalogue.h"
#include "core/system/font.h"
#include "gui/controls/system_colors.h"
#include "gui/controls/theme_palette.h"
#include "gui/painter/painter.h"
#include "gui/skin/skin_bitmaps.h"
#include "pages/windows/project_window.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/gui/windows/window_fixtures_win32.h"

namespace {

// Creates project windows as the program's window class would, giving each one a callback that
// supplies the frame's font and text measuring.
class ProjectWindowType : public WindowClassRecord {
 public:
  ProjectWindowType() : WindowClassRecord("Project", 0, true) {}
  WindowBase* Create() override {
    return new ProjectWindow(this, [](WindowBase&) {
      // Static, because the environment keeps its address after this callback returns. Both
      // windows share it, and the handle test creates it only once. The inner lambda can use it
      // without a capture for the same reason.
      static Font font;
      if (font.Handle() == nullptr) font.Create({14, 0, kFontSizeInPixels, L"Tahoma"});
      FrameEnvironment env;
      env.font = &font;
      env.textWidth = [](std::wstring_view text) {
        // Widths are measured on a memory painter with the font the frame is given, so the
        // measured tabs match the drawn ones.
        Painter painter;
        painter.InitMemory();
        painter.SelectFont(&font);
        return painter.TextWidth(text.data(), text.size());
      };
      return env;
    });
  }
};

class ProjectWindowTest : public WindowTestBase {
 protected:
  ProjectWindowTest() {
    catalogue_.LoadDefaults();
    SetTextCatalogue(&catalogue_);
    ProgramSkin().Load();
    ReadSystemColors();
    CurrentThemePalette().CopySystemColorsToTheme();
  }
  // The catalogue is a member about to be destroyed, so the global pointer to it is cleared first.
  ~ProjectWindowTest() override { SetTextCatalogue(nullptr); }

  TextCatalogue catalogue_;
};

TEST_F(ProjectWindowTest, WindowsAreNumberedAndShowTheFrameWithItsTabs) {
  ProjectWindowType type;
  std::unique_ptr<WindowBase> first(type.Create());
  // Made while the first window still exists, which is what gives it the number 2.
  std::unique_ptr<WindowBase> second(type.Create());
  wchar_t title[64] = {};
  GetWindowTextW(H(*second), title, 64);
  EXPECT_STREQ(title, L"Tarvik - Window #2");

  auto& window = static_cast<ProjectWindow&>(*first);
  window.SetFrameRect({40, 40, 900, 500});
  window.Show();
  window.Frame().ShowInspectorPage(true);
  window.Frame().ShowHelpPage(true);
  PumpMessages(10);
  // UpdateWindow paints an outstanding invalid area at once, so the capture below doesn't depend
  // on when a paint message arrives.
  UpdateWindow(H(window));
  RECT client{};
  GetClientRect(H(window), &client);
  // A client rectangle starts at 0,0, so its right and bottom are the width and height.
  const Rect rect{0, 0, client.right, client.bottom};
  const ShotComparison shot = CheckReferenceShot(CaptureRect(H(window), rect), {rect.width, rect.height},
                                                 "project_window_frame");
  EXPECT_TRUE(shot.referenceMatchesSize);
  EXPECT_EQ(shot.differingPixels, 0) << "the first at " << shot.firstDifference.x << "," << shot.firstDifference.y;
}

}  // namespace
