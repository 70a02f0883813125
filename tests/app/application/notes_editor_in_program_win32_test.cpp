// Tarvik.exe opening a project of one sequence (run by run_new_user.sh in
// a fresh Wine prefix): the sequence's note editor fills the frame, its
// Notes pane shows the notes over the piano keys, centred on them; the
// wheel scrolls the lanes, the vertical zoom slider changes their height
// and the grid panel's buttons set the editor's grid.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/app/application/program_process_win32.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

// A client point inside the editor's Notes pane.
constexpr POINT kNotesPanePoint{700, 600};
// The grid panel's "8" button in the pane's header.
constexpr POINT kEighthGridPoint{15, 483};
// The + button above the pane's vertical zoom slider.
constexpr POINT kZoomInPoint{1137, 836};

TEST(NotesInProgram, OpenProjectOfASequenceShowsItsNotesInANoteEditor) {
  const char* project = std::getenv("TARVIK_NOTES_PROJECT");
  if (project == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_new_user.sh)";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(StartProgram({}, process));
  HWND window = WaitForMainWindow(process.dwProcessId);
  ASSERT_NE(window, nullptr);
  Sleep(1000);

  const std::wstring path(project, project + std::strlen(project));
  ASSERT_TRUE(AnswerFileDialogOfCommand(process.dwProcessId, window, 32911, path));
  Sleep(3000);  // the page, the editor and its first paint

  // The tab row, the toolbar and the Notes pane with its side column.
  const Rect area{0, 20, 1150, 900};
  const auto Shoot = [&](const char* name) {
    const std::vector<std::uint8_t> pixels = CaptureRect(window, area);
    const ShotComparison shot = CheckReferenceShot(pixels, {area.width, area.height}, name);
    EXPECT_TRUE(shot.referenceMatchesSize) << name;
    EXPECT_EQ(shot.differingPixels, 0) << name << " first at " << shot.firstDifference.x << ","
                                       << shot.firstDifference.y;
    return pixels;
  };
  const std::vector<std::uint8_t> opened = Shoot("open_project_notes");

  if (XdotoolInstalled()) {
    // A wheel notch toward the user scrolls the lanes down to lower notes;
    // each click on the zoom slider's + makes every lane a pixel higher.
    POINT over = kNotesPanePoint;
    ClientToScreen(window, &over);
    ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(over) + L" sleep 0.3 click 5"));
    Sleep(1500);
    const std::vector<std::uint8_t> scrolled = Shoot("open_project_notes_scrolled");
    EXPECT_NE(scrolled, opened);
    POINT plus = kZoomInPoint;
    ClientToScreen(window, &plus);
    ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(plus) + L" sleep 0.3 click --repeat 6 --delay 150 1"));
    Sleep(1500);
    const std::vector<std::uint8_t> zoomed = Shoot("open_project_notes_zoomed");
    EXPECT_NE(zoomed, scrolled);
    // The grid panel's "8" makes the editor's grid straight eighths: the
    // button is pressed and the toolbar's grid reads 1/8.
    POINT eighth = kEighthGridPoint;
    ClientToScreen(window, &eighth);
    ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(eighth) + L" sleep 0.3 click 1"));
    Sleep(1500);
    EXPECT_NE(Shoot("open_project_notes_grid"), zoomed);
  }
  CloseTarvik(process, window);
}

}  // namespace
