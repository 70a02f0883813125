#pragma once
// Touch gestures turned into widget events: the gesture's id, phase flags
// and argument give the event code, flags and data, measured against the
// start of the gesture (stored at its begin). Portable; the window layer
// feeds it from the system's gesture messages.

#include <cstdint>

#include "gui/geometry/rect.h"
#include "gui/widgets/widget_event.h"

enum GestureId : std::int32_t {
  kGestureBegin = 1,
  kGestureEnd = 2,
  kGestureZoom = 3,
  kGesturePan = 4,
  kGestureRotate = 5,
  kGestureTwoFingerTap = 6,
  kGesturePressAndTap = 7,
};

enum GesturePhase : std::uint32_t {
  kGesturePhaseBegin = 1,
  kGesturePhaseInertia = 2,
  kGesturePhaseEnd = 4,
};

struct GestureInput {
  std::int32_t id = 0;
  std::uint32_t phase = 0;      // GesturePhase bits
  std::int32_t argument = 0;    // low 32 bits of the gesture's arguments
  Point point;                  // client coordinates
  std::uint32_t nowMs = 0;
};

// Where and when the current gesture began, and its argument then.
struct GestureStart {
  std::uint32_t ms = 0;
  Point point;
  std::int32_t argument = 0;
};

enum class GestureOutcome {
  kNotHandled,  // the system's own handling applies
  kSwallowed,   // taken, no event
  kSend,        // the event goes to the widgets
};

struct GestureResult {
  GestureOutcome outcome = GestureOutcome::kNotHandled;
  WidgetEvent event;
  bool advancesSequence = false;  // a gesture began (or a tap): next sequence number
};

// The rotation angle in radians of a rotate gesture's argument.
double GestureAngle(std::int64_t argument);

// `start` is updated at a gesture's begin.
GestureResult MakeGestureEvent(const GestureInput& input, GestureStart& start);
