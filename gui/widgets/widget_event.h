#pragma once
// The one record in which mouse, wheel, gesture, control and notification
// events reach windows and widgets. Three bits of the code decide how
// Widget::SendEvent routes it; the codes, flags and data positions are
// fixed, every view reads them.

#include <cstdint>

struct WidgetEvent {
  std::uint32_t code = 0;
  std::uint32_t flags = 0;
  // In the coordinates of the receiver; each hop up the parents adds the
  // hop's x, y.
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uintptr_t data1 = 0;
  double data2 = 0.0;
};

// Routing bits of the code.
inline constexpr std::uint32_t kEventBubbles = 0x80000000u;    // offered to each parent in turn
inline constexpr std::uint32_t kEventBroadcast = 0x40000000u;  // offered to every descendant
inline constexpr std::uint32_t kEventShownOnly = 0x20000000u;  // hidden widgets take no part

// Event codes.
enum WidgetEventCode : std::uint32_t {
  kEventControlCommand = 0x80000001u,
  kEventEditBegins = 0x80000002u,
  kEventEditChanged = 0x80000003u,
  kEventUpDownStep = 0x80000004u,
  kEventEditEnded = 0x80000005u,
  kEventLeftButton = 0x80000006u,
  kEventRightButton = 0x80000007u,
  kEventMiddleButton = 0x80000008u,
  kEventX1Button = 0x80000009u,
  kEventX2Button = 0x8000000Au,
  kEventMouseMove = 0x8000000Bu,
  kEventWheel = 0x8000000Cu,
  kEventTwoFingerTap = 0x8000000Eu,
  kEventPressAndTap = 0x8000000Fu,
  kEventPan = 0x80000010u,
  kEventZoom = 0x80000011u,
  kEventRotate = 0x80000012u,
  kEventHoverEntered = 0x80000013u,
  kEventHoverLeft = 0x80000014u,
  kEventControlPressed = 0x80000015u,
  kEventControlClicked = 0x80000016u,
  kEventControlRightPressed = 0x80000017u,
  kEventControlRightClicked = 0x80000018u,
  kEventDragBegins = 0x80000019u,
  kEventScrollChanged = 0x8000001Bu,
  kEventListSelectionChanged = 0x8000001Eu,
  kEventMetricsChanged = 0x4000001Cu,
};

// Flags of mouse and gesture events.
enum WidgetEventFlags : std::uint32_t {
  kEventShift = 0x1,
  kEventCtrl = 0x2,
  kEventAlt = 0x4,
  kEventReleased = 0x20,  // button released; gesture ended
  kEventLeftHeld = 0x40,
  kEventDoubleClick = 0x80,
  kEventGestureBegins = 0x100,
  kEventGestureInertia = 0x200,
  kEventPanApart = 0x400,
  kEventFromTouch = 0x800,
};

// Flags of key calls.
enum KeyFlags : int {
  kKeyShift = 0x1,
  kKeyCtrl = 0x2,
  kKeyAlt = 0x4,
  kKeyRepeat = 0x8,
  kKeyKeypad = 0x10,
  kKeyReleased = 0x20,
};
