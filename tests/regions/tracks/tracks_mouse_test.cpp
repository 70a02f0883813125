// Mouse editing in the Tracks pane: moving and copying events across time
// and rows as one undo step, the rubber band, sizing, the scalpel and the
// eraser, a row's height drag, the cursors and the wheel.
#include <gtest/gtest.h>

#include <cmath>

#include "gui/skin/cursor_table.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/sequences/undo_history.h"
#include "model/sounds/sound.h"
#include "regions/tracks/track_rows.h"
#include "tests/regions/tracks/tracks_pane_fixture.h"

namespace {

using namespace tracks_test;

class TracksMouseTest : public TracksRegionTest {
 protected:
  // Two tracks, one box on the first from bar 1 to bar 3.
  void ShowOneBox(int height = 200) {
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      AddTracks(token, {1, 1});
      box = AddSeq(token, tracks[0], kBar, 2 * kBar, false);
    }
    Show(height);
  }
  Rect BoxRect() {
    const auto& zones = Pane().Rows()[0]->zones;
    return zones.empty() ? Rect{} : zones[0]->rect;
  }
  int X(std::int64_t time) const { return view.TimeToX(time); }
  int RowMiddle(std::size_t row) {
    const Rect r = Pane().Rows()[row]->rect;
    return r.y - Pane().ScrollTop() + r.height / 2;
  }
  // Press, a move past the drag box and a release at the point.
  void Drag(Point from, Point to, std::uint32_t flags = 0) {
    TracksRegion& pane = Pane();
    WidgetEvent press{kEventLeftButton, flags, from.x, from.y};
    pane.OnLeftDown(press);
    WidgetEvent move{kEventMouseMove, flags, to.x, to.y};
    pane.OnMouseMove(move);
    WidgetEvent release{kEventLeftButton, flags | kEventReleased, to.x, to.y};
    pane.OnLeftUp(release);
    SignalQueue::DeliverPending();
  }
  int Steps() {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    return arrangement->History().Count();
  }
  int Cursor(Point point) {
    Pane().UpdateCursor(point);
    const CursorRecord* record = Pane().cursor;
    return static_cast<int>(record - &ProgramSkin().cursors[0]);
  }

  SourceEvent* box = nullptr;
};

TEST_F(TracksMouseTest, ADraggedBoxMovesAcrossTimeAndRowsAsOneStep) {
  ShowOneBox();
  const Rect r = BoxRect();
  const int before = Steps();
  // From the box's middle (bar 2) to bar 4 on the second row.
  Drag({r.x + r.width / 2, r.y + r.height / 2}, {X(4 * kBar) + 1, RowMiddle(1)});
  EXPECT_EQ(box->position, 3 * kBar);
  EXPECT_EQ(box->GetTrack(), tracks[1]);
  EXPECT_TRUE(box->IsSelected());
  EXPECT_EQ(Steps(), before + 1);
  // Dropped where it was taken: no step at all.
  const Rect moved = Pane().Rows()[1]->zones[0]->rect;
  Drag({moved.x + 10, moved.y + 10}, {moved.x + 10, moved.y + 10 + 1}, kEventShift);
  EXPECT_EQ(box->position, 3 * kBar);
  EXPECT_EQ(Steps(), before + 1);
  // Undone, the box is back on the first row at bar 1.
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement->History().Undo();
  }
  EXPECT_EQ(box->position, kBar);
  EXPECT_EQ(box->GetTrack(), tracks[0]);
}

TEST_F(TracksMouseTest, ACtrlDragCopiesSharingTheSourceUnlessCtrlWasTappedOddly) {
  ShowOneBox();
  const Rect r = BoxRect();
  Drag({r.x + 20, r.y + r.height / 2}, {r.x + 20 + (X(3 * kBar) - X(kBar)), r.y + r.height / 2}, kEventCtrl);
  ASSERT_EQ(tracks[0]->events.Count(), 2u);
  EXPECT_EQ(box->position, kBar);
  const Event* copy = tracks[0]->events.Last();
  EXPECT_EQ(copy->position, 3 * kBar);
  EXPECT_EQ(static_cast<const SourceEvent*>(copy)->Source(), box->Source());
  EXPECT_TRUE(copy->IsSelected());
  EXPECT_FALSE(box->IsSelected());
  EXPECT_EQ(Steps(), 1);
}

TEST_F(TracksMouseTest, TheRubberBandSelectsWhatItMeetsAndTheEraserBandDeletesIt) {
  ShowOneBox();
  const int x0 = X(2 * kBar) + 1;
  const int x1 = X(5 * kBar) + 1;
  // Over the empty second row nothing is selected.
  Drag({x0, RowMiddle(1)}, {x1, RowMiddle(1)});
  EXPECT_FALSE(box->IsSelected());
  // Over both rows the box, which overlaps the span, is.
  Drag({x0, RowMiddle(1)}, {x1, RowMiddle(0)});
  EXPECT_TRUE(box->IsSelected());
  // An empty press deselects everything again.
  Drag({x1, RowMiddle(1)}, {x1, RowMiddle(1)});
  EXPECT_FALSE(box->IsSelected());

  view.SetTool(4);
  Drag({x0, RowMiddle(1)}, {x1, RowMiddle(1)});
  EXPECT_EQ(tracks[0]->events.Count(), 1u);
  EXPECT_EQ(Steps(), 0);
  Drag({x0, RowMiddle(1)}, {x1, RowMiddle(0)});
  EXPECT_EQ(tracks[0]->events.Count(), 0u);
  EXPECT_EQ(Steps(), 1);
}

// While an end is sized the event's span as the snapped edge would leave
// it is lit; the release takes the light away.
TEST_F(TracksMouseTest, SizingAnEndLightsTheSpanItWouldLeave) {
  ShowOneBox();
  TracksRegion& pane = Pane();
  const Rect r = BoxRect();
  WidgetEvent press{kEventLeftButton, kEventAlt, r.Right() - 10, r.y + r.height / 2};
  pane.OnLeftDown(press);
  WidgetEvent move{kEventMouseMove, kEventAlt, X(4 * kBar) + 1, press.y};
  pane.OnMouseMove(move);
  const Rect lit = view.Highlight().Area();
  EXPECT_EQ(lit.x - pane.RectRef().x, X(kBar));
  EXPECT_EQ(lit.width, X(4 * kBar) - X(kBar) + 1);
  WidgetEvent release{kEventLeftButton, kEventAlt | kEventReleased, move.x, move.y};
  pane.OnLeftUp(release);
  EXPECT_EQ(view.Highlight().Area().width, 0);
  EXPECT_EQ(box->length, 3 * kBar);
}

TEST_F(TracksMouseTest, AltSizesTheNearerEndOnTheGridAndTheScalpelSplits) {
  ShowOneBox();
  Rect r = BoxRect();
  // Alt on the right half sizes the end: released a little after bar 4 it
  // ends on the sixteenth there.
  Drag({r.Right() - 10, r.y + r.height / 2}, {X(4 * kBar) + 1, r.y + r.height / 2}, kEventAlt);
  EXPECT_EQ(box->position, kBar);
  EXPECT_EQ(box->length, 3 * kBar);
  // On the left half the start, never at or past the end.
  r = BoxRect();
  Drag({r.x + 10, r.y + r.height / 2}, {X(6 * kBar), r.y + r.height / 2}, kEventAlt);
  EXPECT_EQ(box->position, 4 * kBar - kBar / 16);
  EXPECT_EQ(box->End(), 4 * kBar);
  r = BoxRect();
  Drag({r.x + 1, r.y + r.height / 2}, {X(2 * kBar) + 1, r.y + r.height / 2}, kEventAlt);
  EXPECT_EQ(box->position, 2 * kBar);
  EXPECT_EQ(Steps(), 3);

  // The scalpel splits at the snapped time, and the right part is chosen.
  view.SetTool(5);
  const std::int64_t end = box->End();
  r = BoxRect();
  const int at = X(3 * kBar) + 1;
  WidgetEvent press{kEventLeftButton, 0, at, r.y + r.height / 2};
  Pane().OnLeftDown(press);
  SignalQueue::DeliverPending();
  ASSERT_EQ(tracks[0]->events.Count(), 2u);
  EXPECT_EQ(tracks[0]->events.Last()->End(), end);
  EXPECT_TRUE(tracks[0]->events.Last()->IsSelected());
  EXPECT_FALSE(box->IsSelected());
}

TEST_F(TracksMouseTest, TheUpperRightHandleStretchesTheBoxToTheGrid) {
  ShowOneBox();
  TracksRegion& pane = Pane();
  const Rect r = BoxRect();
  Point handle{-1, -1};
  for (int y = r.y; y < r.Bottom() && handle.y < 0; ++y) {
    WidgetEvent move{kEventMouseMove, 0, r.Right() - 2, y};
    pane.OnMouseMove(move);
    if (pane.HoverPartIndex() == 4) handle = {r.Right() - 2, y};
  }
  ASSERT_GE(handle.y, 0) << "no stretch handle";
  // While it runs the ghost shows the box as it would be; the release
  // takes it away.
  WidgetEvent press{kEventLeftButton, 0, handle.x, handle.y};
  pane.OnLeftDown(press);
  WidgetEvent move{kEventMouseMove, 0, X(5 * kBar) + 1, handle.y};
  pane.OnMouseMove(move);
  EXPECT_EQ(pane.CurrentStretchGhost().event, box);
  EXPECT_EQ(pane.CurrentStretchGhost().end, 5 * kBar);
  EXPECT_DOUBLE_EQ(pane.CurrentStretchGhost().factor, 2.0);
  WidgetEvent release{kEventLeftButton, kEventReleased, move.x, move.y};
  pane.OnLeftUp(release);
  SignalQueue::DeliverPending();
  EXPECT_EQ(pane.CurrentStretchGhost().event, nullptr);
  EXPECT_EQ(box->position, kBar);
  EXPECT_EQ(box->length, 4 * kBar);
  EXPECT_DOUBLE_EQ(box->stretch, 2.0);
  EXPECT_EQ(Steps(), 1);
}

TEST_F(TracksMouseTest, ARowHeightDragKeepsTheZoomOfItsStart) {
  ShowOneBox();
  TracksRegion& pane = Pane();
  const Rect row = pane.Rows()[0]->rect;
  const Point edge{50, row.Bottom() - 2};
  ASSERT_EQ(pane.RowEdgeAt(edge), pane.Rows()[0].get());
  WidgetEvent press{kEventLeftButton, 0, edge.x, edge.y};
  pane.OnLeftDown(press);
  ASSERT_EQ(pane.dragMode, 2);
  // 30 pixels lower at zoom 100: 30 more.
  WidgetEvent move{kEventMouseMove, 0, edge.x, edge.y + 30};
  pane.OnMouseMove(move);
  EXPECT_FLOAT_EQ(tracks[0]->GetHeight(), 70.0f);
  // The zoom drops to 0 meanwhile: the drag goes on at its start's zoom
  // and the height stays finite.
  pane.SetTrackZoom(0);
  move.y += 10;
  pane.OnMouseMove(move);
  EXPECT_TRUE(std::isfinite(tracks[0]->GetHeight()));
  EXPECT_LE(tracks[0]->GetHeight(), 1000.0f);
  // A right press puts the height of the press back.
  WidgetEvent right{kEventRightButton, 0, move.x, move.y};
  pane.OnRightDown(right);
  EXPECT_FLOAT_EQ(tracks[0]->GetHeight(), 40.0f);
  EXPECT_EQ(pane.dragMode, 0);
  // At zoom 0 the row edges do not resize.
  SignalQueue::DeliverPending();
  EXPECT_EQ(pane.RowEdgeAt({50, pane.Rows()[0]->rect.Bottom() - pane.ScrollTop() - 2}), nullptr);
}

TEST_F(TracksMouseTest, TheEraserDeletesThePressedHeadersTrackAsOneStep) {
  ShowOneBox();
  TracksRegion& pane = Pane();
  view.SetTool(4);
  WidgetEvent down{kEventLeftButton, 0, 40, RowMiddle(1)};
  pane.OnLeftDown(down);
  WidgetEvent up{kEventLeftButton, kEventReleased, 40, RowMiddle(1)};
  pane.OnLeftUp(up);
  SignalQueue::DeliverPending();
  EXPECT_EQ(arrangement->GetTrackCount(), 1);
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(pane.Rows().size(), 1u);
}

TEST_F(TracksMouseTest, ThePencilDrawsANoteSequenceOnAnInstrumentsTrackAndDragsItsEnd) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    AddTracks(token, {1, 1});
    auto* instrument = new DeviceMap();
    instrument->AttachChild(token, *arrangement, nullptr);
    instrument->SetInstrument(token, true);
    tracks[1]->SetDeviceMap(token, instrument);
  }
  Show();
  view.SetTool(3);
  // Nothing on a track that plays nothing.
  Drag({X(2 * kBar) + 1, RowMiddle(0)}, {X(2 * kBar) + 1, RowMiddle(0)});
  EXPECT_EQ(tracks[0]->events.Count(), 0u);
  // A sixteenth at the snapped press; dragged, its end follows to bar 3.
  WidgetEvent press{kEventLeftButton, 0, X(2 * kBar) + 1, RowMiddle(1)};
  Pane().OnLeftDown(press);
  ASSERT_EQ(tracks[1]->events.Count(), 1u);
  const auto* made = static_cast<const SourceEvent*>(tracks[1]->events.First());
  EXPECT_EQ(made->position, 2 * kBar);
  EXPECT_EQ(made->length, kBar / 16);
  EXPECT_EQ(static_cast<const Sequence*>(made->Source())->GetKind(), SequenceKind::Notes);
  WidgetEvent move{kEventMouseMove, 0, X(3 * kBar) + 1, RowMiddle(1)};
  Pane().OnMouseMove(move);
  WidgetEvent release{kEventLeftButton, kEventReleased, move.x, move.y};
  Pane().OnLeftUp(release);
  EXPECT_EQ(made->End(), 3 * kBar);
}

TEST(DraggedTrackHeightTest, TheDistanceScalesByTheSquaredZoomAndZeroZoomGivesNone) {
  EXPECT_EQ(DraggedTrackHeight(30, 20, 100), 50.0f);
  EXPECT_EQ(DraggedTrackHeight(-30, 20, 100), 20.0f);
  EXPECT_EQ(DraggedTrackHeight(30, 20, 50), 20.0f + 120.0f);
  EXPECT_EQ(DraggedTrackHeight(30, 20, 1), 1000.0f);
  EXPECT_FALSE(DraggedTrackHeight(30, 20, 0).has_value());
}

TEST(GainDragTest, APixelIsATenthOfADecibelWithinMinus48AndPlus12) {
  const struct {
    int start, pixelsUp, gain;
  } cases[] = {{-300, 60, 300}, {-300, 0, -300}, {0, 2000, 1200}, {0, -2000, -4800}, {1150, 10, 1200}};
  for (const auto& c : cases) EXPECT_EQ(GainForDrag(c.start, 100, 100 - c.pixelsUp), c.gain) << c.start;
}

// A sound box on a sample-based arrangement (48,000 a second), from one
// second to five, at -3 dB.
class SoundBoxTest : public TracksMouseTest {
 protected:
  static constexpr std::int64_t kRate = 48000;
  void ShowSoundBox() {
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      arrangement->SetTickBased(token, false);
      arrangement->SetSampleRate(token, kRate);
      arrangement->SetEndPosition(token, 8 * kRate);
      AddTracks(token, {1});
      tracks[0]->SetHeight(token, 120.0f);
      auto* source = new Sound(token);
      source->AttachChild(token, *arrangement, nullptr);
      sound = CreateEventOf<SoundEvent>();
      sound->Init(kRate, 4 * kRate, 0, source, tracks[0]);
      sound->sampleLength = 4 * kRate;
      sound->gain = -300;
      EventEditScope scope(token, *arrangement);
      scope.Begin();
      scope.Insert(sound, nullptr);
      scope.Commit();
    }
    Show();
    view.SetTimeRange(0, 8 * kRate);
    SignalQueue::DeliverPending();
  }
  // The first point down the columns from x (the next five) whose hover
  // part is the one asked.
  Point FindPart(int x, int part) {
    const Rect r = BoxRect();
    for (int column = x; column < x + 5; ++column) {
      for (int y = r.y; y < r.Bottom(); ++y) {
        WidgetEvent move{kEventMouseMove, 0, column, y};
        Pane().OnMouseMove(move);
        if (Pane().HoverPartIndex() == part) return {column, y};
      }
    }
    return {x, -1};
  }

  SoundEvent* sound = nullptr;
};

// The volume line drags the gain as one live step that a right press
// takes back.
TEST_F(SoundBoxTest, TheVolumeLineDragsTheGainAsOneStepThatARightPressUndoes) {
  ShowSoundBox();
  TracksRegion& pane = Pane();
  const Rect r = BoxRect();
  const Point line = FindPart(r.x + r.width / 2, 0);
  ASSERT_GE(line.y, 0) << "no volume line";
  EXPECT_EQ(Cursor(line), kCursorSizeUpDown);
  WidgetEvent press{kEventLeftButton, 0, line.x, line.y};
  pane.OnLeftDown(press);
  ASSERT_EQ(pane.dragMode, 11);
  for (int up = 20; up <= 60; up += 20) {
    WidgetEvent move{kEventMouseMove, 0, line.x, line.y - up};
    pane.OnMouseMove(move);
  }
  EXPECT_EQ(sound->gain, 300);
  EXPECT_EQ(Steps(), 1);
  WidgetEvent right{kEventRightButton, 0, line.x, line.y - 60};
  pane.OnRightDown(right);
  EXPECT_EQ(sound->gain, -300);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    // The gain step stays redoable.
    ASSERT_NE(arrangement->History().FirstUndone(), nullptr);
    arrangement->History().Redo();
  }
  EXPECT_EQ(sound->gain, 300);
}

TEST_F(SoundBoxTest, FadeHandlesDragTheFadesWhichStopAtTheEventsStartAndAtEachOther) {
  ShowSoundBox();
  TracksRegion& pane = Pane();
  const Rect r = BoxRect();
  const auto drag = [&](Point from, int toX) { Drag(from, {toX, from.y}); };
  // The fade-in handle to two seconds: a second of fade.
  const Point in = FindPart(r.x + 2, 1);
  ASSERT_GE(in.y, 0) << "no fade-in handle";
  EXPECT_EQ(Cursor(in), kCursorSizeLeftRight);
  drag(in, X(2 * kRate) + (in.x - r.x));
  // Fades count the sound's own frames.
  const double soundRate = static_cast<const Sound*>(sound->Source())->GetSampleRate();
  EXPECT_NEAR(static_cast<double>(sound->fadeIn), soundRate, soundRate / 50);
  EXPECT_EQ(Steps(), 1);
  // Left of the event's start: no fade.
  const Point inAgain = FindPart(X(2 * kRate) - 2, 1);
  ASSERT_GE(inAgain.y, 0) << "the handle is found where the fade ends";
  drag(inAgain, 5);
  EXPECT_EQ(sound->fadeIn, 0);
  // The fade-out handle far left stops at the fade-in's end.
  drag(FindPart(r.x + 2, 1), X(2 * kRate) + 2);
  const Point out = FindPart(r.Right() - 2, 2);
  ASSERT_GE(out.y, 0) << "no fade-out handle";
  drag(out, 5);
  EXPECT_EQ(sound->fadeOut, sound->sampleLength - sound->fadeIn);
  EXPECT_EQ(Steps(), 4);
}

TEST(LabelKnobTest, TheKnobNeedsRoomBelowTheValueLineAndTakesTheLargestRadiusClassThatFits) {
  struct Case {
    int height, bandTop;
    bool knob;
    int radius, centreY;
  };
  // (height - band top) / 2 - 4 is the size, at most 20; below 18 pixels
  // of room, or a size below 5, there is none.
  for (const Case& c : {Case{49, 32, false, 0, 0}, Case{50, 32, true, 6, 41}, Case{60, 32, true, 10, 46},
                        Case{80, 32, true, 20, 56}, Case{200, 32, true, 20, 116}}) {
    const std::optional<LabelKnob> knob = LabelKnobOf({100, 0, 49, c.height}, c.bandTop);
    ASSERT_EQ(knob.has_value(), c.knob) << c.height;
    if (!knob) continue;
    EXPECT_EQ(knob->radius, c.radius) << c.height;
    EXPECT_EQ(knob->center.x, 124) << c.height;
    EXPECT_EQ(knob->center.y, c.centreY) << c.height;
  }
}

// A controller event's label on an 80-pixel row, value 100 of 0..127
// (default 64).
class KnobTest : public TracksMouseTest {
 protected:
  void ShowLabel() {
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      AddTracks(token, {1});
      tracks[0]->SetHeight(token, 80.0f);
      parameter = new Parameter();
      parameter->AttachChild(token, *arrangement, nullptr);
      parameter->SetMidiMessage(token, 0xB0, 7);
      parameter->SetRange(token, 0, 127, 64, 0);
      event = CreateEventOf<ParamEvent>();
      event->Set(kBar, 100, parameter, tracks[0]);
      EventEditScope scope(token, *arrangement);
      scope.Begin();
      scope.Insert(event, nullptr);
      scope.Commit();
    }
    Show();
  }
  Point KnobCentre() {
    const auto& zones = Pane().Rows()[0]->zones;
    if (zones.empty()) return {-1, -1};
    const std::optional<LabelKnob> knob = LabelKnobOf(zones[0]->rect, LabelKnobBandTop());
    return knob ? knob->center : Point{-1, -1};
  }

  Parameter* parameter = nullptr;
  ParamEvent* event = nullptr;
};

TEST_F(KnobTest, DraggingTheKnobTurnsTheValueAsOneStepThatARightPressUndoes) {
  ShowLabel();
  const Point centre = KnobCentre();
  ASSERT_GE(centre.y, 0) << "the label has a knob";
  TracksRegion& pane = Pane();
  WidgetEvent press{kEventLeftButton, 0, centre.x, centre.y};
  pane.OnLeftDown(press);
  ASSERT_EQ(pane.dragMode, 14);
  // Half the pixels right or up, over a span of 128 pixels for 128 steps.
  struct Move {
    int dx, dy, value;
  };
  for (const Move& m : {Move{0, -20, 110}, Move{10, -20, 115}, Move{0, -200, 127}, Move{0, 100, 50}}) {
    WidgetEvent move{kEventMouseMove, 0, centre.x + m.dx, centre.y + m.dy};
    pane.OnMouseMove(move);
    EXPECT_EQ(event->value, m.value) << m.dx << "," << m.dy;
  }
  EXPECT_EQ(Steps(), 1) << "one live step";
  WidgetEvent right{kEventRightButton, 0, centre.x, centre.y + 100};
  pane.OnRightDown(right);
  EXPECT_EQ(event->value, 100);
  EXPECT_EQ(pane.dragMode, 0);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    ASSERT_NE(arrangement->History().FirstUndone(), nullptr) << "the knob step stays redoable";
    arrangement->History().Redo();
  }
  EXPECT_EQ(event->value, 50);
}

TEST_F(KnobTest, CtrlOnTheKnobPutsTheDefaultBackAndAReleaseKeepsTheTurn) {
  ShowLabel();
  const Point centre = KnobCentre();
  ASSERT_GE(centre.y, 0);
  Drag(centre, {centre.x, centre.y - 20});
  EXPECT_EQ(event->value, 110);
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(Pane().dragMode, 0);
  struct Case {
    int value;
    int steps;
  };
  // The default once, then nothing to change.
  for (const Case& c : {Case{64, 2}, Case{64, 2}}) {
    WidgetEvent press{kEventLeftButton, kEventCtrl, centre.x, centre.y};
    Pane().OnLeftDown(press);
    EXPECT_EQ(Pane().dragMode, 0);
    EXPECT_EQ(event->value, c.value);
    EXPECT_EQ(Steps(), c.steps);
  }
}

TEST_F(TracksMouseTest, TheCursorShowsWhatAPressWouldDo) {
  ShowOneBox();
  TracksRegion& pane = Pane();
  const Rect r = BoxRect();
  const Point onBox{r.x + r.width / 2, r.y + r.height / 2};
  const Point onLane{X(6 * kBar), RowMiddle(1)};
  const Point onHeader{40, RowMiddle(1)};
  const struct {
    int tool;
    Point point;
    int cursor;
  } cases[] = {
      {1, onBox, kCursorArrow},           {1, onHeader, kCursorArrow},     {3, onLane, kCursorPencil},
      {4, onLane, kCursorEraser},         {5, onLane, kCursorScalpel},     {5, onHeader, kCursorArrow},
      {2, onLane, kCursorTextBeam},       {2, onHeader, kCursorArrow},     {6, onHeader, kCursorOpenHand},
      {7, onLane, kCursorZoomInOut},      {7, onHeader, kCursorArrow},     {8, onHeader, kCursorZoomPlusMinus},
      {9, onLane, kCursorZoomPlusBar},    {9, onHeader, kCursorZoomPlusMinus},
      {1, {97, 10}, kCursorSizeLeftRight}, {1, {50, pane.Rows()[0]->rect.Bottom() - 1}, kCursorSizeUpDown},
  };
  for (const auto& c : cases) {
    view.SetTool(c.tool);
    WidgetEvent move{kEventMouseMove, 0, c.point.x, c.point.y};
    pane.OnMouseMove(move);
    EXPECT_EQ(Cursor(c.point), c.cursor) << c.tool << " at " << c.point.x << "," << c.point.y;
  }
  // While moving: the four-way arrow, with Ctrl the link (even taps).
  view.SetTool(1);
  WidgetEvent move{kEventMouseMove, 0, onBox.x, onBox.y};
  pane.OnMouseMove(move);
  WidgetEvent press{kEventLeftButton, 0, onBox.x, onBox.y};
  pane.OnLeftDown(press);
  move.x += 40;
  pane.OnMouseMove(move);
  EXPECT_EQ(Cursor({move.x, move.y}), kCursorArrowMove);
  move.flags = kEventCtrl;
  pane.OnMouseMove(move);
  EXPECT_EQ(Cursor({move.x, move.y}), kCursorArrowLink);
  WidgetEvent right{kEventRightButton, 0, move.x, move.y};
  pane.OnRightDown(right);
  EXPECT_EQ(box->position, kBar);
  EXPECT_EQ(Steps(), 0);
}

TEST_F(TracksMouseTest, TheWheelScrollsASixteenthAndCtrlShiftZoomsAboutThePointer) {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    AddTracks(token, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  }
  Show(100);
  TracksRegion& pane = Pane();
  pane.SetScrollTop(100);
  WidgetEvent notch{kEventWheel, 0, 300, 50};
  notch.data2 = 1.0;
  pane.OnWheel(notch);
  EXPECT_EQ(pane.ScrollTop(), 94);
  pane.SetRect({0, 0, 600, 10});
  pane.OnWheel(notch);
  EXPECT_EQ(pane.ScrollTop(), 93);
  pane.SetRect({0, 0, 600, 100});
  SignalQueue::DeliverPending();

  pane.SetTrackZoom(195);
  pane.Rebuild();
  const int y = 40;
  const Track* under = pane.TrackAt(y);
  const TracksRegion::Row* row = pane.RowOfTrack(under);
  ASSERT_NE(row, nullptr);
  const double share = double(y + pane.ScrollTop() - row->rect.y) / row->rect.height;
  notch.flags = kEventCtrl | kEventShift;
  notch.y = y;
  ASSERT_TRUE(pane.OnWheel(notch));
  EXPECT_EQ(pane.TrackZoom(), 200);
  EXPECT_EQ(pane.TrackAt(y), under);
  row = pane.RowOfTrack(under);
  EXPECT_NEAR(double(y + pane.ScrollTop() - row->rect.y) / row->rect.height, share, 0.05);
  // Other modifiers are the editor view's.
  notch.flags = kEventCtrl;
  EXPECT_FALSE(pane.OnWheel(notch));
}

}  // namespace
