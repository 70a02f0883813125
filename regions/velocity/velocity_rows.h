#pragma once
// Velocities and the pixel rows of a Velocity pane `h` rows high: 127 at
// the top, 0 at the bottom row; the pane's scale of labelled rows.

#include <cstdint>

#include "regions/curve/value_scale.h"

// The row of a velocity (clamped to 0..127).
int VelocityToY(int velocity, int h) noexcept;
// The velocity of a row (clamped to the pane), 0..127. A pane of one row
// or none gives 127.
int YToVelocity(int y, int h) noexcept;
// The velocity of a row without clamping either, by the same mapping as
// YToVelocity: what a drag above or below the pane reaches.
int VelocityAtRow(int y, int h) noexcept;

// The scale of a pane h rows high (u of them at the interface scale), the
// highlighted row at 100 with attack velocities, 64 with release ones.
ValueScale BuildVelocityScale(int h, int u, bool attack);

// A Ctrl-drag's new velocity for a note with velocity x0: pulled toward
// the press velocity c by d percent (d = press column - pointer column,
// limited to -100..100), then shifted by the pointer's velocity p minus c.
int AdjustedVelocity(int x0, int c, int d, int p) noexcept;
