// The Notes pane's pixels while the selection is moved: the move's frame
// darkened and a light box for each selected note where it would land,
// gone once the drag ends.
#include <gtest/gtest.h>

#include "tests/gui/painter/paint_canvas_win32.h"
#include "tests/regions/notes/notes_edit_fixture.h"
#include "tests/regions/pane_look_win32.h"

namespace {

class NotesMovePreviewTest : public tarvik_test::NotesPointerTest {
 protected:
  // The pane painted whole; the green channel of a pixel.
  int GreenAt(Point at) {
    Canvas canvas({600, kPaneHeight});
    canvas.painter.SetWidgetRect({0, 0, 600, kPaneHeight});
    Pane().Paint(canvas.painter, {0, 0, 600, kPaneHeight});
    return canvas.Grey(at.x, at.y);
  }

  tarvik_test::ScopedPaneLook look;
};

TEST_F(NotesMovePreviewTest, TheMovedNotesShowLightInTheDarkenedFrame) {
  NoteEvent* low = AddNote(60, kBeat, 100, true);
  AddNote(64, 3 * kBeat, 100, true);
  ShowPane();
  const int pitch = Pane().Metrics().Pitch();
  // Where the low note lands two beats on and one row up, and a spot of
  // the frame no moved note covers (its start, the high note's row).
  const Point landing{X(3 * kBeat + kBeat / 2), Y(60) - pitch};
  const Point empty{X(3 * kBeat + kBeat / 4), Y(64) - pitch};
  const int laneBefore = GreenAt(landing);
  const int emptyBefore = GreenAt(empty);

  const Point from = On(*low);
  Press(from);
  MoveTo({from.x + 10, from.y});
  MoveTo({from.x + X(2 * kBeat) - X(0), from.y - pitch});
  const int landingDuring = GreenAt(landing);
  const int emptyDuring = GreenAt(empty);
  EXPECT_LT(emptyDuring, emptyBefore - 40) << "the frame is darkened";
  EXPECT_GT(landingDuring, emptyDuring + 60) << "a moved note shows light";
  EXPECT_EQ(low->position, kBeat) << "nothing moves before the release";

  WidgetEvent cancel{kEventRightButton, 0, 0, 0};
  Pane().OnRightDown(cancel);
  EXPECT_EQ(GreenAt(landing), laneBefore);
  EXPECT_EQ(GreenAt(empty), emptyBefore);
}

}  // namespace
