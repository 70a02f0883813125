// Mouse editing in the Format pane on a real arrangement: a label dragged
// moves (with Ctrl copies) its events as one undo step, a range marker's
// feet size it, a drag over the time selects the markers it meets and the
// eraser's deletes them, a click with Ctrl toggles, a double click or the
// pencil goes through the properties dialog, and the wheel jumps from
// label to label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/view/commands/editor_command_services.h"
#include "model/sequences/undo_history.h"
#include "tests/regions/format/format_pane_fixture.h"

namespace {

using namespace format_test;

// Each gesture helper calls the pane's mouse handlers directly and then delivers the pending
// signals, so expectations read settled labels. Helpers that look up a label need Show() to have
// run first.
class FormatMouseTest : public FormatRegionTest {
 protected:
  // The services are global and the dialog tests install lambdas that hold references to their own
  // locals, so they are cleared before another test can call them.
  ~FormatMouseTest() override { SetEditorCommandServices({}); }

  int X(std::int64_t time) const { return view.TimeToX(time); }
  // Press, a move past the drag box and a release.
  void Drag(Point from, Point to, std::uint32_t flags = 0) {
    FormatRegion& pane = Pane();
    WidgetEvent press{kEventLeftButton, flags, from.x, from.y};
    pane.OnLeftDown(press);
    WidgetEvent move{kEventMouseMove, flags, to.x, to.y};
    pane.OnMouseMove(move);
    WidgetEvent release{kEventLeftButton, flags | kEventReleased, to.x, to.y};
    pane.OnLeftUp(release);
    SignalQueue::DeliverPending();
  }
  void Click(Point at, std::uint32_t flags = 0) {
    WidgetEvent press{kEventLeftButton, flags, at.x, at.y};
    Pane().OnLeftDown(press);
    // Only the press carries the double-click flag; the release drops it and keeps the modifier
    // keys.
    WidgetEvent release{kEventLeftButton, (flags & ~kEventDoubleClick) | kEventReleased, at.x, at.y};
    Pane().OnLeftUp(release);
    SignalQueue::DeliverPending();
  }
  int Steps() {
    // Reading the count needs no more than a shared lock; Undo() changes the arrangement and takes
    // the exclusive one.
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    return arrangement->History().Count();
  }
  void Undo() {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    arrangement->History().Undo();
    SignalQueue::DeliverPending();
  }
  const FormatLabel& LabelOf(const Event* event) {
    for (const FormatLabel& label : Pane().Labels())
      if (label.event == event) return label;
    // ADD_FAILURE records the failure but does not return, so some reference has to be handed
    // back; front() needs at least one label. The result refers into the pane's own list, so use
    // it before the labels are laid out again.
    ADD_FAILURE() << "no label";
    return Pane().Labels().front();
  }
  // A point of the label on the part.
  Point PartOf(const Event* event, FormatLabel::Part part) {
    const FormatLabel& label = LabelOf(event);
    // Scans upwards from the bottom row and left to right, so the lowest row that has the part
    // wins, at its leftmost pixel.
    for (int y = label.rect.Bottom() - 1; y >= label.rect.y; --y)
      for (int x = label.rect.x; x < label.rect.Right(); ++x)
        if (label.PartAt({x, y}) == part) return {x, y};
    ADD_FAILURE() << "no such part";
    return {};
  }
  // Two pixels into the label on row 2. Drags by the strip end at X(time) + 2, which keeps this
  // offset, so the pointer travels exactly the distance between the two times.
  Point Strip(const Event* event) { return {LabelOf(event).rect.x + 2, 2}; }
  Event* AddRangeMarker(std::int64_t position, std::int64_t length) {
    Event* marker = AddMarker(position, L"Verse");
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    // The flag and the length are written straight into the event after AddMarker has released its
    // lock, not through an edit scope. Do this before Show() where possible, so that the first
    // layout already sees the range.
    marker->flags |= 1;
    marker->length = length;
    return marker;
  }
  std::vector<std::int64_t> MarkerPositions() {
    std::vector<std::int64_t> positions;
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    // Positions come in the arrangement's own order and are not sorted here, so the expected lists
    // also check where a moved or copied marker ends up in the sequence.
    for (const Event* e = arrangement->FirstEvent(); e != nullptr; e = arrangement->NextEvent(e))
      if (e->Kind() == EventKind::Marker) positions.push_back(e->position);
    return positions;
  }
};

TEST_F(FormatMouseTest, ADraggedLabelMovesItsMarkerAndACtrlDragCopiesEachAsOneStep) {
  Event* marker = AddMarker(kFormatBar, L"A");
  Show(FormatShow::kMarker, 0, 8 * kFormatBar);
  Drag(Strip(marker), {X(3 * kFormatBar) + 2, 2});
  EXPECT_EQ(marker->position, 3 * kFormatBar);
  EXPECT_TRUE(marker->IsSelected());
  EXPECT_EQ(Steps(), 1);
  Drag(Strip(marker), {X(5 * kFormatBar) + 2, 2}, kEventCtrl);
  EXPECT_EQ(MarkerPositions(), (std::vector<std::int64_t>{3 * kFormatBar, 5 * kFormatBar}));
  EXPECT_FALSE(marker->IsSelected());
  EXPECT_EQ(Steps(), 2);
  // The first undo takes back the copy at bar 5, the second the move from bar 1 to bar 3. The
  // inserts made by the fixture are not steps, so nothing else is in the history.
  Undo();
  Undo();
  EXPECT_EQ(MarkerPositions(), (std::vector<std::int64_t>{kFormatBar}));
  // Let go where it was taken: no step.
  Drag(Strip(marker), {Strip(marker).x + 1, 3}, kEventShift);
  EXPECT_EQ(marker->position, kFormatBar);
}

TEST_F(FormatMouseTest, ARangeMarkersFeetSizeItsStartAndItsEnd) {
  Event* verse = AddRangeMarker(2 * kFormatBar, 2 * kFormatBar);
  Show(FormatShow::kMarker, 0, 8 * kFormatBar);
  // The cases build on each other. The range starts as bars 2 to 4; the end foot makes it 2 to 6,
  // the start foot 1 to 6, and the last drag takes the start past the end at 6, leaving length 0
  // at bar 7.
  const struct {
    FormatLabel::Part part;
    std::int64_t to;
    std::int64_t position;
    std::int64_t length;
  } cases[] = {
      {FormatLabel::Part::kEndFoot, 6 * kFormatBar, 2 * kFormatBar, 4 * kFormatBar},
      {FormatLabel::Part::kStartFoot, kFormatBar, kFormatBar, 5 * kFormatBar},
      // Past the other end: an empty range there, never a negative length.
      {FormatLabel::Part::kStartFoot, 7 * kFormatBar, 7 * kFormatBar, 0},
  };
  int steps = 0;
  for (const auto& c : cases) {
    const Point at = PartOf(verse, c.part);
    // The pointer is let go one pixel past the bar's column. With 8 bars in at most 600 pixels a
    // pixel is over 870 time units, so the exact positions expected below also show that the drag
    // snaps.
    Drag(at, {X(c.to) + 1, at.y});
    EXPECT_EQ(verse->position, c.position) << c.to;
    EXPECT_EQ(verse->length, c.length) << c.to;
    EXPECT_EQ(Steps(), ++steps);
  }
  // A drag by the strip moves the whole range.
  Event* chorus = AddRangeMarker(kFormatBar, 2 * kFormatBar);
  // The pane is already shown when this marker is added, so the signals are delivered before its
  // label is looked up.
  SignalQueue::DeliverPending();
  Drag(Strip(chorus), {X(3 * kFormatBar) + 2, 2});
  EXPECT_EQ(chorus->position, 3 * kFormatBar);
  EXPECT_EQ(chorus->length, 2 * kFormatBar);
}

TEST_F(FormatMouseTest, ADragOverTheTimeSelectsTheMarkersItMeetsAndTheErasersDeletesThem) {
  Event* first = AddMarker(kFormatBar);
  Event* range = AddRangeMarker(2 * kFormatBar, 2 * kFormatBar);  // ends inside the span
  Event* later = AddMarker(6 * kFormatBar);
  Show(FormatShow::kMarker, 0, 8 * kFormatBar);
  const int y = 12;
  // The span runs from bar 3 to bar 5. The range covers bars 2 to 4 and is met although it starts
  // before the span; the markers at bars 1 and 6 lie outside. Selecting adds no undo step.
  Drag({X(3 * kFormatBar) + 1, y}, {X(5 * kFormatBar) + 1, y});
  EXPECT_FALSE(first->IsSelected());
  EXPECT_TRUE(range->IsSelected());
  EXPECT_FALSE(later->IsSelected());
  EXPECT_EQ(Steps(), 0);
  // A click on empty time deselects; Ctrl toggles one label.
  Click({X(5 * kFormatBar) + 1, y});
  EXPECT_FALSE(range->IsSelected());
  Click(Strip(first), kEventCtrl);
  Click(Strip(later), kEventCtrl);
  EXPECT_TRUE(first->IsSelected() && later->IsSelected());
  Click(Strip(first), kEventCtrl);
  EXPECT_FALSE(first->IsSelected());
  EXPECT_TRUE(later->IsSelected());

  view.SetTool(4);
  // With this tool the same gesture deletes. Bars 5 to 7 meet only the marker at bar 6; its
  // pointer must not be used afterwards.
  Drag({X(5 * kFormatBar) + 1, y}, {X(7 * kFormatBar) + 1, y});
  EXPECT_EQ(MarkerPositions(), (std::vector<std::int64_t>{kFormatBar, 2 * kFormatBar}));
  EXPECT_EQ(Steps(), 1);
  Click(Strip(first));
  EXPECT_EQ(MarkerPositions(), (std::vector<std::int64_t>{2 * kFormatBar}));
  EXPECT_EQ(Steps(), 2);
}

TEST_F(FormatMouseTest, TheSlideAndZoomToolsDragTheVisibleRangeAndARightPressPutsItBack) {
  Show(FormatShow::kMarker, 4 * kFormatBar, 8 * kFormatBar);
  const int y = 10;
  const int width = view.TimeAreaWidth();
  view.SetTool(6);
  Drag({X(6 * kFormatBar), y}, {X(6 * kFormatBar) - width / 4, y});
  // Uses the same whole-pixel quarter as the drag, so it holds for widths not divisible by 4: at
  // 502 pixels the drag is 125 pixels and the slide 65274 units, slightly under a bar.
  const std::int64_t slid = 4 * kFormatBar + 4 * kFormatBar * (width / 4) / width;
  EXPECT_EQ(view.GetVisibleStart(), slid) << "a quarter of the width left slides about a bar later";
  EXPECT_EQ(view.GetVisibleLength(), 4 * kFormatBar);
  view.SetTool(7);
  // Pressing on the first column puts the zoom's fixed point at the visible start, so only the
  // length changes.
  const int at = view.FirstColumn();
  Drag({at, y}, {at + 20, y});
  EXPECT_EQ(view.GetVisibleStart(), slid) << "about the press at the area's left edge";
  EXPECT_EQ(view.GetVisibleLength(), 8 * kFormatBar) << "20 pixels right double the length";
  // Pressed and moved by hand because Drag() would release the button, and the right press must
  // come while the drag is running. 40 pixels left halve the 8 bars twice, to 2.
  WidgetEvent press{kEventLeftButton, 0, at, y};
  Pane().OnLeftDown(press);
  WidgetEvent move{kEventMouseMove, 0, at - 40, y};
  Pane().OnMouseMove(move);
  EXPECT_EQ(view.GetVisibleLength(), 2 * kFormatBar);
  WidgetEvent right{kEventRightButton, 0, at - 40, y};
  Pane().OnRightDown(right);
  EXPECT_EQ(view.GetVisibleLength(), 8 * kFormatBar) << "put back";
  EXPECT_EQ(Pane().dragMode, 0);
}

TEST_F(FormatMouseTest, TheWheelJumpsTheViewFromLabelToLabel) {
  for (const std::int64_t bar : {2, 5, 9}) AddMarker(bar * kFormatBar);
  // If the wheel counted this event, the turn by two from bar 2 would stop at bar 5 instead of bar
  // 9.
  AddTempo(3 * kFormatBar, 1000000);  // not a marker lane's label
  Show(FormatShow::kMarker, 0, 4 * kFormatBar);
  // Each turn starts where the last one ended, and negative notches go later in time. From bar 5,
  // five notches back find only bar 2 and stop there instead of running on to the start.
  const struct {
    double notches;
    std::int64_t start;
  } steps[] = {
      {-1, 2 * kFormatBar}, {-2, 9 * kFormatBar}, {-1, 9 * kFormatBar},  // the last stays
      {1, 5 * kFormatBar},  {5, 2 * kFormatBar},  {1, 0},                 // none before: the start
  };
  for (const auto& step : steps) {
    WidgetEvent wheel{kEventWheel, 0, 100, 8, 0, step.notches};
    Pane().OnWheel(wheel);
    SignalQueue::DeliverPending();
    EXPECT_EQ(view.GetVisibleStart(), step.start) << step.notches;
    EXPECT_EQ(view.GetVisibleLength(), 4 * kFormatBar);
  }
}

struct DialogCall {
  const Event* event;
  bool isNew;
  // A copy of the text, since a cancelled new marker is freed once the dialog returns; the event
  // pointer is then good only for comparing.
  std::wstring name;
};

TEST_F(FormatMouseTest, ThePencilAndADoubleClickGoThroughThePropertiesDialog) {
  Event* marker = AddMarker(kFormatBar, L"A");
  Show(FormatShow::kMarker, 0, 8 * kFormatBar);
  std::vector<DialogCall> calls;
  // Captured by reference, so changing it later switches the installed dialog from cancel to OK.
  bool answer = false;
  EditorCommandServices services;
  services.markerProperties = [&](EditorView&, const ObjectRef& object, Event* event, bool isNew) {
    EXPECT_EQ(object.Get(), arrangement.get());
    const auto* text = static_cast<const MarkerEvent*>(event)->text;
    calls.push_back({event, isNew, text != nullptr ? text : L""});
    return answer;
  };
  SetEditorCommandServices(services);

  Click(Strip(marker), kEventDoubleClick);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].event, marker);
  EXPECT_FALSE(calls[0].isNew);

  view.SetTool(3);
  const Point empty{X(6 * kFormatBar) + 1, 12};
  Click(empty);  // cancelled: the new marker is freed
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(calls[1].isNew);
  // The new marker already has a name when the dialog opens.
  EXPECT_FALSE(calls[1].name.empty());
  EXPECT_EQ(MarkerPositions(), (std::vector<std::int64_t>{kFormatBar}));
  answer = true;
  Click(empty);
  EXPECT_EQ(MarkerPositions(), (std::vector<std::int64_t>{kFormatBar, 6 * kFormatBar}));
  // Just the accepted marker counts; the double click and the cancelled click left no step.
  EXPECT_EQ(Steps(), 1);
  // Not a second marker at the same time.
  Click({empty.x, 14});
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(FormatMouseTest, ANewTempoEventKeepsTheSignatureAndTempoInEffect) {
  Event* before = AddTempo(0, 1000000);
  {
    // Written before Show(), under the exclusive lock. The denominator is stored as a power of
    // two: shift 3 gives 1 << 3 = 8.
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* tempo = static_cast<TempoEvent*>(before);
    tempo->numerator = 3;
    tempo->denominatorShift = 3;  // 3/8
  }
  Show(FormatShow::kTempo, 0, 8 * kFormatBar);
  const TempoEvent* made = nullptr;
  EditorCommandServices services;
  services.tempoEventProperties = [&](EditorView&, const ObjectRef&, Event* event, bool isNew) {
    EXPECT_TRUE(isNew);
    // Kept for the checks after the click; this is valid because the dialog accepts, so the event
    // goes into the arrangement instead of being freed.
    made = static_cast<const TempoEvent*>(event);
    return true;
  };
  SetEditorCommandServices(services);
  view.SetTool(3);
  Click({X(4 * kFormatBar) + 1, 12});
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->position, 4 * kFormatBar);
  EXPECT_EQ(made->tempo, 1000000u);
  EXPECT_EQ(made->numerator, 3);
  EXPECT_EQ(made->Denominator(), 8u);
  EXPECT_EQ(Steps(), 1);
}

}  // namespace
