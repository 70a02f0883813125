// The notes of the parent track's sequence event behind the curve, on a
// DIB: in a pitch window of the played notes, or by note-map row when the
// parent track is in drum mode, where the notes the map hides are left out.
#include <gtest/gtest.h>

#include <vector>

#include "editor/view/timeline_services.h"
#include "gui/controls/color_arithmetic.h"
#include "gui/controls/color_setup.h"
#include "gui/images/image_registry.h"
#include "model/tracks/note_map.h"
#include "tests/gui/painter/paint_canvas_win32.h"
#include "tests/regions/curve/curve_pane_fixture.h"
#include "tests/regions/pane_look_win32.h"

namespace {

using tarvik_test::CurvePaneTest;

constexpr int kPaneHeight = 140;
constexpr int kGroundSet = 4;

class CurveBackgroundPixels : public CurvePaneTest {
 protected:
  CurveBackgroundPixels() { tarvik_test::UsePaneLook(colors, images); }
  ~CurveBackgroundPixels() override {
    SetTimelineServices({});
    SetCurrentImageRegistry(nullptr);
  }
  // The rows inside the note box (5 pixels of margin at button size 21)
  // where the column at the beat differs from an empty column at the
  // same place within its beat, before the box.
  std::vector<int> NoteRows(double beat) {
    Canvas canvas({kLeftPane + kWidth, kPaneHeight});
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      Pane().DrawGrid(canvas.painter, token, kGroundSet, 0, {0, 0, kLeftPane + kWidth, kPaneHeight});
    }
    std::vector<int> rows;
    for (int y = 5; y < kPaneHeight - 5; ++y)
      if (canvas.At(X(beat), y) != canvas.At(X(beat - 1), y)) rows.push_back(y);
    return rows;
  }

  ColorSetup colors;
  ImageRegistry images;
};

TEST_F(CurveBackgroundPixels, NotesLieInAPitchWindowOrByNoteMapRowInDrumMode) {
  Track* parent = model.NestUnderParent();
  // Pitches 60 and 62 from beat 1, half a beat each.
  model.PlayNotes(parent, 1, 2, 60);
  Show(kPaneHeight);
  struct Case {
    const char* name;
    bool drums;
    bool hideSixty;
    std::vector<int> rows;
  } cases[] = {
      // 96 pitches from 12 over 130 rows: 60 on row (108 - 60) x 129 / 96.
      {"a pitch window", false, false, {5 + 64}},
      // 128 rows over 130: two-pixel bars at 130 x 67 / 128.
      {"drum mode without a note map", true, false, {5 + 68, 5 + 69}},
      {"drum mode, the map hides the note", true, true, {}},
  };
  for (const Case& c : cases) {
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      parent->SetDrumMapMode(token, c.drums);
      if (c.hideSixty) {
        NoteSet shown = NoteSet::All();
        shown.Set(60, false);
        parent->EnsureNoteMap().SetEnabledNotes(shown);
      }
    }
    EXPECT_EQ(NoteRows(1.3), c.rows) << c.name;
  }
}

}  // namespace
