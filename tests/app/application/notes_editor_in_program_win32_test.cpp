// Tarvik.exe at its first start opening a project of one sequence (run by
// run_new_user.sh in a fresh Wine prefix of its own): the sequence's note editor fills the frame, its
// Notes pane shows the notes over the piano keys, centred on them; the
// wheel scrolls the lanes, the vertical zoom slider changes their height
// and the grid panel's buttons set the editor's grid.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/app/application/program_process_win32.h"
#include "tests/app/application/program_shots_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

// Client points: inside the Notes pane, the + button above its vertical
// zoom slider, and the grid panel's "8" in its header.
constexpr POINT kNotesPanePoint{700, 600};
constexpr POINT kZoomInPoint{1137, 836};
constexpr POINT kEighthGridPoint{15, 483};

TEST(NotesInProgram, OpenProjectOfASequenceShowsItsNotesInANoteEditor) {
  const char* project = std::getenv("TARVIK_NOTES_PROJECT");
  if (project == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_new_user.sh)";
  PROCESS_INFORMATION process{};
  HWND window = StartProgramOnProject(process, project, true);
  ASSERT_NE(window, nullptr);

  // The tab row, the toolbar and the Notes pane with its side column.
  const Rect area{0, 20, 1150, 900};
  std::vector<std::uint8_t> before = ExpectShotMatches(window, area, "open_project_notes");
  // The pointer to the point, the buttons and a picture that differs from
  // the one before.
  const auto ActThenShoot = [&](POINT at, const std::wstring& buttons, const char* name) {
    ClientToScreen(window, &at);
    ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(at) + L" sleep 0.3 " + buttons));
    Sleep(1500);
    std::vector<std::uint8_t> after = ExpectShotMatches(window, area, name);
    EXPECT_NE(after, before) << name;
    before = std::move(after);
  };
  if (XdotoolInstalled()) {
    // A wheel notch toward the user scrolls the lanes down to lower notes.
    ActThenShoot(kNotesPanePoint, L"click 5", "open_project_notes_scrolled");
    // Each click on the zoom slider's + makes every lane a pixel higher.
    ActThenShoot(kZoomInPoint, L"click --repeat 6 --delay 150 1", "open_project_notes_zoomed");
    // "8" makes the grid straight eighths: the button is pressed and the
    // toolbar's grid reads 1/8.
    ActThenShoot(kEighthGridPoint, L"click 1", "open_project_notes_grid");
  }
  CloseTarvik(process, window);
}

}  // namespace
