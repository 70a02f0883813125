// The Notes pane in a shown editor view on a real sequence, alone and
// edited in place inside an arrangement through a track with a note map:
// its rows, zoom levels, scrolling and note geometry.
#include "regions/notes/notes_region.h"

#include "tests/regions/notes/notes_pane_fixture.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/signals/signal_queue.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/notes_region_type.h"
#include "editor/profiles/region_kinds.h"
#include "editor/view/editor_view.h"
#include "gui/scrolling/scroll_bar.h"
#include "gui/scrolling/scroll_bar_base.h"
#include "model/arrangement/arrangement.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "model/tracks/note_map.h"
#include "model/tracks/track.h"
#include "regions/notes/notes_regions.h"
#include "actions/timing/quantize_event_start_action.h"
#include "actions/timing/set_event_length_action.h"
#include "gui/widgets/widget_event.h"
#include "model/sequences/undo_history.h"
#include "tests/support/model_fixtures.h"

namespace {

TEST_F(NotesRegionTest, ASequenceAloneIsAFullPianoCentredOnItsNotes) {
  AddNote(60, 0, 100);
  AddNote(64, kBeat, 100);
  Show(false);
  NotesRegion& pane = Pane();
  EXPECT_FALSE(pane.DrumMode());
  ASSERT_EQ(pane.Rows().count, 128);
  EXPECT_EQ(pane.Rows().rowToNote[0], 127);
  EXPECT_EQ(pane.Rows().rowToNote[127], 0);
  EXPECT_EQ(pane.ZoomLevel(), 6);
  EXPECT_EQ(pane.Metrics().rowHeight, 9);
  EXPECT_EQ(pane.ContentHeight(), 128 * 10 + 1);
  // Rows 63 (note 64) to 67 (note 60) sit in the middle of the pane.
  const int middle = (63 * 10 + 1 + 67 * 10 + 1 + 9) / 2;
  EXPECT_EQ(pane.VerticalScroll(), middle - kPaneHeight / 2);
  EXPECT_EQ(pane.NoteAtY(kPaneHeight / 2), 62);
  // The pane is too short for the mode buttons above the grid panel: the
  // panel takes a second column. The piano keys fill the rest of the
  // header, at most as wide as the octave image's aspect at a 10-pixel
  // pitch (102).
  const int column = GridButtonPanel::WidthFor(NotesRegion::kDefaultButtonSize);
  EXPECT_EQ(pane.GridPanel().RectRef().x, column);
  EXPECT_EQ(pane.KeyColumnX(), 2 * column);
  EXPECT_EQ(pane.KeyColumnWidth(), 160 - 2 * column);
}

TEST_F(NotesRegionTest, NoteRectanglesFollowTheRowsAndTheTimeAxis) {
  NoteEvent* low = AddNote(60, 2 * kBeat, 0);
  Show(false);
  NotesRegion& pane = Pane();
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  Rect rect;
  ASSERT_TRUE(pane.GetNoteRect(token, *low, rect));
  EXPECT_EQ(rect.y, 67 * 10 + 1 - pane.VerticalScroll());
  EXPECT_EQ(rect.height, 9);
  EXPECT_EQ(rect.x, view.ObjectTimeToX(token, 2 * kBeat));
  EXPECT_EQ(rect.width, view.ObjectTimeToX(token, 3 * kBeat) - rect.x + 1);
}

TEST_F(NotesRegionTest, ZoomLevelsAreClampedAndRememberedPerMode) {
  AddNote(60, 0, 100);
  Show(false);
  NotesRegion& pane = Pane();
  pane.ZoomInVertical();
  SignalQueue::DeliverPending();
  EXPECT_EQ(pane.ZoomLevel(), 7);
  EXPECT_EQ(Settings().lastPianoZoomLevel, 7);
  EXPECT_EQ(pane.ZoomSlider()->Position(), 39 - 7);
  pane.SetZoomLevel(200);
  EXPECT_EQ(pane.ZoomLevel(), 39);
  pane.ZoomInVertical();
  EXPECT_EQ(pane.ZoomLevel(), 39);
  pane.SetZoomLevel(0);
  pane.ZoomOutVertical();
  EXPECT_EQ(pane.ZoomLevel(), 0);
  pane.ResetVerticalZoom();
  EXPECT_EQ(pane.ZoomLevel(), 6);
  // The slider's top is the largest level.
  pane.ZoomSlider()->SetPosition(0);
  pane.OnZoomSliderMoved();
  EXPECT_EQ(pane.ZoomLevel(), 39);
}

TEST_F(NotesRegionTest, ARebuildAfterAZoomKeepsTheCentre) {
  AddNote(60, 0, 100);
  Show(false);
  NotesRegion& pane = Pane();
  const int before = pane.NoteAtY(kPaneHeight / 2);
  pane.SetZoomLevel(20);
  pane.Rebuild();
  EXPECT_EQ(pane.Metrics().rowHeight, 23);
  EXPECT_NEAR(pane.NoteAtY(kPaneHeight / 2), before, 1);
  // The scroll bar follows the content.
  EXPECT_EQ(pane.VerticalScrollBar()->Position(), pane.VerticalScroll());
  EXPECT_FALSE(pane.SetVerticalScroll(pane.VerticalScroll()));
  EXPECT_TRUE(pane.SetVerticalScroll(-40));
  EXPECT_EQ(pane.VerticalScroll(), 0);
  pane.SetVerticalScroll(1 << 20);
  EXPECT_EQ(pane.VerticalScroll(), pane.ContentHeight() - kPaneHeight);
}

TEST_F(NotesRegionTest, ATrackWithANoteMapGivesACompactKeyboardOrTheDrumList) {
  SetNoteMap(NoteSet::Of({90, 60}), false);
  AddNote(60, 0, 100);
  Show(true);
  NotesRegion& pane = Pane();
  EXPECT_FALSE(pane.DrumMode());
  ASSERT_EQ(pane.Rows().count, 7 + 12);
  EXPECT_EQ(pane.Rows().rowToNote[0], 90);
  EXPECT_EQ(pane.Rows().noteToRow[80], -1);

  // Drum mode takes its own zoom level and lists the enabled notes only.
  Settings().lastDrumZoomLevel = 200;
  SetNoteMap(NoteSet::Of({36, 38, 42}), true);
  pane.Rebuild();
  EXPECT_TRUE(pane.DrumMode());
  EXPECT_EQ(pane.ZoomLevelCount(), 30);
  EXPECT_EQ(pane.ZoomLevel(), 29);
  ASSERT_EQ(pane.Rows().count, 3);
  EXPECT_EQ(pane.Rows().rowToNote[0], 42);
  // With the enable mode on, every note has a row.
  ClickHeaderButton(NotesHeaderButton::kEnable);
  EXPECT_TRUE(Settings().lastEnableMode);
  EXPECT_EQ(pane.Rows().count, 128);
  // All notes disabled and the enable mode off: no rows, no note under y.
  ClickHeaderButton(NotesHeaderButton::kEnable);
  SetNoteMap(NoteSet{}, true);
  pane.Rebuild();
  EXPECT_EQ(pane.Rows().count, 0);
  EXPECT_EQ(pane.ContentHeight(), 0);
  EXPECT_EQ(pane.VerticalScroll(), 0);
  EXPECT_EQ(pane.NoteAtY(10), -1);
  // Back to piano mode: the piano level comes back.
  SetNoteMap(NoteSet::All(), false);
  pane.Rebuild();
  EXPECT_EQ(pane.ZoomLevelCount(), 40);
  EXPECT_EQ(pane.ZoomLevel(), 6);
}

TEST_F(NotesRegionTest, DrumNotesShrinkWithTheirVelocity) {
  SetNoteMap(NoteSet::Of({36}), true);
  NoteEvent* quiet = AddNote(36, 0, 0);
  NoteEvent* loud = AddNote(36, kBeat, 127);
  Show(true);
  NotesRegion& pane = Pane();
  pane.SetZoomLevel(3);  // rows 20 high: notes 18 high
  pane.Rebuild();
  ASSERT_EQ(pane.Metrics().noteHeight, 18);
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  Rect a, b;
  ASSERT_TRUE(pane.GetNoteRect(token, *quiet, a));
  ASSERT_TRUE(pane.GetNoteRect(token, *loud, b));
  EXPECT_EQ(b.height, 18);
  EXPECT_EQ(a.height, 18 - 2 * 7);
  EXPECT_EQ(a.y, b.y + 7);
}

TEST(GridButtons, ClicksAndPressedButtonsFollowTheGridCode) {
  struct Case {
    std::int32_t code;
    std::size_t button;
    std::int32_t after;
  };
  constexpr std::size_t kEighth = 4, kSixteenth = 5;
  const Case cases[] = {
      {0, kEighth, 0x13},          {0, kGridTripletButton, 0},   {0, kGridDottedButton, 0},
      {0x23, kSixteenth, 0x24},    {0x23, kGridTripletButton, 0x13}, {0x23, kGridDottedButton, 0x33},
      {0x33, kGridDottedButton, 0x13}, {0x24, 0, 0},             {0x35, 1, 0x30},
  };
  for (const Case& c : cases) EXPECT_EQ(GridCodeAfterClick(c.code, c.button), c.after) << c.code << " " << c.button;
  const auto bar = GridButtonStates(0);
  EXPECT_TRUE(bar[0]);
  const auto dottedEighth = GridButtonStates(0x33);
  EXPECT_FALSE(dottedEighth[0]);
  EXPECT_TRUE(dottedEighth[kEighth]);
  EXPECT_TRUE(dottedEighth[kGridDottedButton]);
  EXPECT_FALSE(dottedEighth[kGridTripletButton]);
}

TEST_F(NotesRegionTest, AGridBeyondTheDivisionsPressesNoDivisionButton) {
  // A code no setter lets through, written into the profile directly.
  profile.grid = 0x18;
  Show(false);
  ASSERT_EQ(view.Grid(), 0x18);
  GridButtonPanel& panel = Pane().GridPanel();
  panel.OnGridChanged();
  for (std::size_t i = 0; i < kGridButtonCount; ++i) EXPECT_FALSE(panel.Button(i).IsHighlighted()) << i;
}

TEST_F(NotesRegionTest, GridButtonClicksSetTheGridOrEditTheSelection) {
  AddNote(60, kBeat / 3, 100, true);
  Show(false);
  GridButtonPanel& panel = Pane().GridPanel();
  ASSERT_EQ(panel.Parent(), &Pane().HeaderButtons());
  const auto click = [&](std::size_t button, std::uint32_t flags) {
    WidgetEvent event;
    event.code = kEventControlClicked;
    event.flags = flags;
    event.data1 = reinterpret_cast<std::uintptr_t>(&panel.Button(button));
    EXPECT_TRUE(panel.HandleEvent(event));
    SignalQueue::DeliverPending();
  };
  view.SetGrid(0);
  click(4, 0);
  EXPECT_EQ(view.Grid(), 0x13);
  EXPECT_EQ(profile.grid, 0x13);
  EXPECT_TRUE(panel.Button(4).IsHighlighted());
  click(kGridTripletButton, kEventShift);
  EXPECT_EQ(view.Grid(), 0x23);
  // Ctrl quantizes, Alt sets the length: one action each, the grid stays.
  const std::int32_t before = sequence->History().Count();
  click(5, kEventCtrl);
  ASSERT_EQ(sequence->History().Count(), before + 1);
  EXPECT_NE(dynamic_cast<QuantizeEventStartAction*>(sequence->History().Last()), nullptr);
  click(5, kEventAlt);
  ASSERT_EQ(sequence->History().Count(), before + 2);
  EXPECT_NE(dynamic_cast<SetEventLengthAction*>(sequence->History().Last()), nullptr);
  click(kGridDottedButton, kEventCtrl);
  EXPECT_EQ(sequence->History().Count(), before + 2);
  EXPECT_EQ(view.Grid(), 0x23);
}

}  // namespace
