// Track parameter readouts with the editor's value edits: layouts, and
// drags and wheel turns that become one undo step, cancelled by a right
// click.
#include "editor/readouts/track_value_edits.h"

#include <gtest/gtest.h>

#include "actions/tracks/track_value_actions.h"
#include "gui/knobs/parameter_readout.h"
#include "gui/widgets/widget_event.h"
#include "model/tracks/track.h"
#include "tests/support/arrangement_fixtures.h"

using namespace tarvik_test;

namespace {

class ParameterReadoutTest : public ArrangementTest {
 protected:
  ParameterReadoutTest() {
    track = Add(0);
    readout.edits = &edits;
  }

  // A knob readout of the kind, 100 x 20 at the origin.
  void UseKnob(ReadoutKind kind) { readout.Configure(kind, {0, 0, 100, 20}, false, 0); }
  static WidgetEvent ReadoutPointer(std::int32_t x, std::int32_t y, std::uint32_t flags = 0) {
    return {kEventMouseMove, flags, x, y};
  }
  static WidgetEvent ReadoutWheel(double notches, std::uint32_t flags = 0) {
    WidgetEvent e{kEventWheel, flags, 0, 0};
    e.data2 = notches;
    return e;
  }
  UndoHistory& History() { return arrangement->History(); }

  Track* track = nullptr;
  TrackValueEdits edits;
  ParameterReadout readout;
};

}  // namespace

TEST_F(ParameterReadoutTest, AGainKnobDragIsOneUndoStepThatRestoresTheStart) {
  UseKnob(ReadoutKind::kGain);
  EXPECT_EQ(readout.knob->radius, 7);  // d = 10, wanted 9
  readout.BeginDrag(*track, ReadoutPointer(50, 100));
  readout.DragEdit(token, *track, ReadoutPointer(50, 98));  // g = 1: no step yet
  EXPECT_EQ(History().Count(), 0);
  readout.DragEdit(token, *track, ReadoutPointer(50, 90));  // g = 5: 150, stepped to +1.00
  EXPECT_EQ(track->GetGain(), 100);
  readout.DragEdit(token, *track, ReadoutPointer(50, 80));  // g = 10: +3.00
  readout.EndDrag();
  EXPECT_EQ(track->GetGain(), 300);
  EXPECT_EQ(History().Count(), 1);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(track->GetGain(), 0);
  ASSERT_TRUE(Redo());
  EXPECT_EQ(track->GetGain(), 300);
}

TEST_F(ParameterReadoutTest, CancellingTheDragUndoesItsStepAtOnce) {
  Perform(std::make_unique<SetPanValueAction>(track, 20));
  UndoItem* before = History().LastDone();
  UseKnob(ReadoutKind::kGain);
  readout.BeginDrag(*track, ReadoutPointer(50, 100));
  readout.DragEdit(token, *track, ReadoutPointer(50, 80));
  EXPECT_EQ(track->GetGain(), 300);
  readout.CancelDrag(*track);
  EXPECT_EQ(track->GetGain(), 0);
  EXPECT_EQ(History().LastDone(), before);
  EXPECT_FALSE(readout.IsDragging());
  EXPECT_EQ(edits.pendingAction, nullptr);
  // Once another edit came in between, cancelling leaves that edit alone.
  readout.BeginDrag(*track, ReadoutPointer(50, 100));
  readout.DragEdit(token, *track, ReadoutPointer(50, 80));
  Perform(std::make_unique<SetPanValueAction>(track, 30));
  readout.CancelDrag(*track);
  EXPECT_EQ(track->GetPan(), 30);
  EXPECT_EQ(track->GetGain(), 300);
}

TEST_F(ParameterReadoutTest, AnEditInBetweenMakesTheDragStartANewStep) {
  UseKnob(ReadoutKind::kGain);
  readout.BeginDrag(*track, ReadoutPointer(50, 100));
  readout.DragEdit(token, *track, ReadoutPointer(50, 90));
  Perform(std::make_unique<SetPanValueAction>(track, -10));
  readout.DragEdit(token, *track, ReadoutPointer(50, 80));
  EXPECT_EQ(History().Count(), 3);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(track->GetGain(), 100);  // the second step started from the first's value
}

TEST_F(ParameterReadoutTest, WheelTurnsInARowAreOneStepOfOneDecibelOrATenthWithShift) {
  const struct {
    std::uint32_t flags;
    std::int32_t send;
  } cases[] = {{0, 300}, {kEventShift, 30}};
  for (const auto& c : cases) {
    track->SetFaderControls(token, false, false, 0, 0, 0);  // send at 0 dB
    const std::int32_t steps = History().Count();
    TrackValueEdits sendEdits;
    ParameterReadout send;
    send.edits = &sendEdits;
    send.Configure(ReadoutKind::kSend, {0, 0, 100, 20}, false, 0);
    for (int i = 0; i < 3; ++i) send.DragEdit(token, *track, ReadoutWheel(1.0, c.flags));
    EXPECT_EQ(track->GetSend(), c.send) << c.flags;
    EXPECT_EQ(History().Count(), steps + 1) << c.flags;
  }
  UseKnob(ReadoutKind::kSend);
  // Turns stop at the bounds.
  readout.DragEdit(token, *track, ReadoutWheel(40.0));
  EXPECT_EQ(track->GetSend(), 1200);
}

// One readout's sink over other tracks and kinds, as a strip, rack row or
// Inspector readout shown for another track uses it: a wheel edits the
// track it is given, and its first turn there is a step of its own.
TEST_F(ParameterReadoutTest, AWheelOnAnotherTrackOrKindEditsThatAndStartsItsOwnStep) {
  Track* other = Add(0);
  track->SetFaderControls(token, false, false, -600, -4800, 0);
  other->SetFaderControls(token, false, false, -900, -4800, 0);
  UseKnob(ReadoutKind::kGain);
  readout.DragEdit(token, *track, ReadoutWheel(1.0));
  readout.DragEdit(token, *other, ReadoutWheel(1.0));
  EXPECT_EQ(track->GetGain(), -500);
  EXPECT_EQ(other->GetGain(), -800);
  EXPECT_EQ(History().Count(), 2);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(other->GetGain(), -900);
  EXPECT_EQ(track->GetGain(), -500);
  // The same slot made a pan readout on the same track: its own step too.
  readout.Configure(ReadoutKind::kPan, {0, 0, 100, 20}, false, 0);
  readout.DragEdit(token, *track, ReadoutWheel(1.0));
  EXPECT_EQ(track->GetPan(), 10);
  EXPECT_EQ(track->GetGain(), -500);
  EXPECT_EQ(History().Count(), 2);
  // Forgetting the open step (the readout rebound) makes the next turn a
  // new step, however still the history stood.
  readout.DragEdit(token, *track, ReadoutWheel(1.0));
  EXPECT_EQ(History().Count(), 2);
  edits.ForgetPendingEdit();
  readout.DragEdit(token, *track, ReadoutWheel(1.0));
  EXPECT_EQ(track->GetPan(), 30);
  EXPECT_EQ(History().Count(), 3);
}

TEST_F(ParameterReadoutTest, TheTransposeKnobDragsInOctavesAndWithShiftBySemitones) {
  UseKnob(ReadoutKind::kTranspose);
  readout.BeginDrag(*track, ReadoutPointer(50, 100));
  readout.DragEdit(token, *track, ReadoutPointer(50, 50));  // g = 25: 24
  EXPECT_EQ(track->Properties().transpose, 24);
  readout.EndDrag();
  readout.BeginDrag(*track, ReadoutPointer(50, 100, kEventShift));
  readout.DragEdit(token, *track, ReadoutPointer(50, 94, kEventShift));  // 3 semitones
  EXPECT_EQ(track->Properties().transpose, 27);
}

TEST_F(ParameterReadoutTest, ResetToDefaultIsOneStepOnlyWhenTheValueDiffers) {
  UseKnob(ReadoutKind::kSend);
  readout.ResetToDefault(token, *track);  // a new track's send is off already
  EXPECT_EQ(History().Count(), 0);
  track->SetFaderControls(token, false, false, 0, -600, 0);
  readout.ResetToDefault(token, *track);
  EXPECT_EQ(track->GetSend(), -4800);
  EXPECT_EQ(History().Count(), 1);
}

TEST_F(ParameterReadoutTest, ASliderSitsRightOfTheLabelAndDragsAsOneStep) {
  readout.valueTextWidth = 40;
  readout.Configure(ReadoutKind::kPan, {10, 0, 200, 20}, true, 120);
  ASSERT_TRUE(readout.slider);
  EXPECT_FALSE(readout.knob);
  EXPECT_EQ(readout.slider->trackRect, (Rect{10 + 200 - 120 + 2, 0, 120 - 40 - 4, 20}));
  EXPECT_EQ(readout.slider->knobSize, (PixelSize{11, 11}));
  // Travel 65: the centre at 33 (32.5 rounded away from zero).
  EXPECT_EQ(readout.slider->defaultPosition, 33);
  const std::int32_t trackX = readout.slider->trackRect.x;
  readout.BeginDrag(*track, ReadoutPointer(trackX + 33, 5));
  readout.DragEdit(token, *track, ReadoutPointer(trackX + 40, 5));
  readout.DragEdit(token, *track, ReadoutPointer(trackX + 65, 5));
  EXPECT_EQ(track->GetPan(), 100);
  EXPECT_EQ(History().Count(), 1);
  // Too narrow for the knob: no slider.
  readout.Configure(ReadoutKind::kPan, {10, 0, 200, 20}, true, 50);
  EXPECT_EQ(readout.slider->trackRect.width, 0);
}
