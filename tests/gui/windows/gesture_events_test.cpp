// Touch gestures as widget events: codes, phase flags and the data measured
// against the gesture's start; the shell's drop effects in both codings.
#include "gui/windows/gesture_events.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gui/windows/drop_effects.h"

namespace {

// One row: the remembered start, the input and the expected result. A data2 of kNoData is not
// compared, and advances also tells whether the start must have been rewritten.
struct GestureCase {
  const char* what;
  GestureStart before;
  GestureInput input;
  GestureOutcome outcome;
  std::uint32_t code;
  std::uint32_t flags;
  double data2;
  bool advances;
};

// Lies outside every value the table expects, since the zoom ratios are at most 1.5 and the angles
// stay within one turn.
constexpr double kNoData = -999.0;

TEST(GestureEvents, EachGestureAndPhaseGivesItsEvent) {
  // Zooms are measured against the 200 stored here: an input of 300 gives 300 / 200 = 1.5 and one
  // of 100 gives 0.5.
  const GestureStart zoomStart{100, {5, 5}, 200};
  // The expected flags add up from bits: 0x800 in every sent event, 0x100 when a zoom, pan or
  // rotation begins, 0x20 when it ends, 0x200 for a gliding pan and 0x400 for a pan whose argument
  // is not zero. A pan that begins with 40 thus has 0xD00. Taps have 0x800 alone, even in their
  // begin phase. A rotation adds its argument to the start's, 32767 + 100 = 32867, before the
  // angle is taken.
  const GestureCase cases[] = {
      {"begin marker", {}, {kGestureBegin, kGesturePhaseBegin, 0, {1, 2}, 0}, GestureOutcome::kNotHandled, 0, 0, kNoData, false},
      {"end marker", {}, {kGestureEnd, kGesturePhaseEnd, 0, {1, 2}, 0}, GestureOutcome::kNotHandled, 0, 0, kNoData, false},
      {"zoom begins", {}, {kGestureZoom, kGesturePhaseBegin, 200, {1, 2}, 7}, GestureOutcome::kSend, kEventZoom, 0x900, 1.0, true},
      {"zoom grows", zoomStart, {kGestureZoom, 0, 300, {1, 2}, 9}, GestureOutcome::kSend, kEventZoom, 0x800, 1.5, false},
      {"zoom ends", zoomStart, {kGestureZoom, kGesturePhaseEnd, 100, {1, 2}, 9}, GestureOutcome::kSend, kEventZoom, 0x820, 0.5, false},
      {"zoom from nothing", {0, {}, 0}, {kGestureZoom, 0, 300, {1, 2}, 9}, GestureOutcome::kSend, kEventZoom, 0x800, 1.0, false},
      {"pan begins", {}, {kGesturePan, kGesturePhaseBegin, 0, {1, 2}, 7}, GestureOutcome::kSend, kEventPan, 0x900, kNoData, true},
      {"pan begins apart", {}, {kGesturePan, kGesturePhaseBegin, 40, {1, 2}, 7}, GestureOutcome::kSend, kEventPan, 0xD00, kNoData, true},
      {"pan glides", {}, {kGesturePan, kGesturePhaseInertia, 0, {1, 2}, 7}, GestureOutcome::kSend, kEventPan, 0xA00, kNoData, false},
      {"pan ends apart", {}, {kGesturePan, kGesturePhaseEnd, 40, {1, 2}, 7}, GestureOutcome::kSend, kEventPan, 0xC20, kNoData, false},
      {"rotate begins", {}, {kGestureRotate, kGesturePhaseBegin, 32767, {1, 2}, 7}, GestureOutcome::kSend, kEventRotate, 0x900, GestureAngle(32767), true},
      {"rotate turns", {0, {}, 32767}, {kGestureRotate, kGesturePhaseEnd, 100, {1, 2}, 7}, GestureOutcome::kSend, kEventRotate, 0x820, GestureAngle(32867), false},
      {"two-finger tap", {}, {kGestureTwoFingerTap, kGesturePhaseBegin, 0, {1, 2}, 7}, GestureOutcome::kSend, kEventTwoFingerTap, 0x800, kNoData, true},
      {"press and tap", {}, {kGesturePressAndTap, kGesturePhaseBegin, 0, {1, 2}, 7}, GestureOutcome::kSend, kEventPressAndTap, 0x800, kNoData, true},
      {"press and tap later", {}, {kGesturePressAndTap, kGesturePhaseEnd, 0, {1, 2}, 7}, GestureOutcome::kSwallowed, 0, 0, kNoData, false},
      {"unknown gesture", {}, {42, kGesturePhaseBegin, 0, {1, 2}, 7}, GestureOutcome::kSwallowed, 0, 0, kNoData, false},
  };
  for (const GestureCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each row, because the call may rewrite it and the row's own start is needed
    // for comparison afterwards.
    GestureStart start = c.before;
    const GestureResult r = MakeGestureEvent(c.input, start);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.advancesSequence, c.advances);
    // The event's fields are compared for sent events alone; the other outcomes end here.
    if (r.outcome != GestureOutcome::kSend) continue;
    EXPECT_EQ(r.event.code, c.code);
    EXPECT_EQ(r.event.flags, c.flags);
    EXPECT_EQ(r.event.x, 1);
    EXPECT_EQ(r.event.y, 2);
    if (c.data2 != kNoData) {
      EXPECT_NEAR(r.event.data2, c.data2, 1e-9);
    }
    // Also covers the rows without an expected data2, and the zoom whose start is 0, where a plain
    // division would give infinity.
    EXPECT_TRUE(std::isfinite(r.event.data2));
    if (c.advances) {  // a begin or a tap remembers where and when
      EXPECT_EQ(start.ms, c.input.nowMs);
      EXPECT_EQ(start.point, c.input.point);
    } else {
      // Later phases leave the start alone, so that the following ones are still measured from
      // where the gesture began.
      EXPECT_EQ(start.ms, c.before.ms);
    }
  }
}

TEST(GestureEvents, RotationAnglesSpanOneTurnEachWay) {
  EXPECT_NEAR(GestureAngle(0), -2 * 3.14159265, 1e-6);
  EXPECT_NEAR(GestureAngle(65535), 2 * 3.14159265, 1e-6);
  // The middle of the range is 32767.5, so this argument gives about -0.0001 and not exactly zero;
  // hence the wider tolerance.
  EXPECT_NEAR(GestureAngle(32767), 0.0, 1e-3);
}

TEST(DropEffects, ShellEffectsAndDragAnswersTranslateBothWays) {
  // In the program's coding a move is 1, a copy 2 and a link 4, and several may be combined when
  // they come from the shell.
  EXPECT_EQ(DragEffectsFromShell(kShellDropCopy | kShellDropLink), 2 | 4);
  EXPECT_EQ(DragEffectsFromShell(kShellDropMove), 1);
  EXPECT_EQ(DragEffectsFromShell(kShellDropNone), 0);
  // An answer has to name exactly one effect. The unknown 8 and the combination 3, move with copy,
  // both become no drop.
  const std::pair<std::int32_t, std::uint32_t> answers[] = {
      {1, kShellDropMove}, {2, kShellDropCopy}, {4, kShellDropLink}, {0, kShellDropNone}, {8, kShellDropNone}, {3, kShellDropNone}};
  for (auto [answer, shell] : answers) EXPECT_EQ(ShellEffectOfAnswer(answer), shell) << answer;
}

}  // namespace
