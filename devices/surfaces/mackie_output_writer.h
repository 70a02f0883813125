#pragma once
// Turns the surface's pending output into the device's messages, in a
// fixed order: device queries, connection reply, faders (pitch bend), LEDs
// (one running-status note buffer), V-Pot rings and display characters
// (one control-change buffer each), meter modes (SysEx, identified devices
// only), meter levels and overloads (one channel-pressure buffer) and the
// changed range of the LCD (identified devices only).

class MackieDeviceLink;
class MackieOutputState;
class SurfaceMidiOutput;

// `mixerMode`: whether the surface shows the mixer (meter modes are sent as
// they are only then; 1 otherwise).
void WriteMackieOutput(MackieOutputState& state, MackieDeviceLink& link, bool mixerMode, SurfaceMidiOutput& port);
