#pragma once
// What the Curve pane keeps from a left press for the drag it starts and
// its release: the pressed point and whether it was selected, the press
// flags and row, the anchor a move is measured from, the point a single
// move will move (with the undo stamp of the press), whether this or the
// previous press inserted a point or began a stroke, the sweep's last time
// and the moved selection's bounds.

#include <cstdint>

struct PointEvent;

struct CurvePress {
  PointEvent* pressed = nullptr;  // compared, never read, once the drag ends
  bool pressedWasSelected = false;
  std::uint32_t flags = 0;
  std::uint32_t moveFlags = 0;  // of the latest move
  int row = 0;
  // The anchor of a move, in the curve's time and value.
  std::int64_t anchorTime = 0;
  std::uint32_t anchorValue = 0;
  // The point a single-point drag moves, until its action is made.
  PointEvent* pending = nullptr;
  std::int32_t pendingStamp = 0;
  bool created = false;          // this press inserted a point or began a stroke
  bool previousCreated = false;  // the press before did
  // The sweep's time of the previous step (curve time).
  bool hasSweepTime = false;
  std::int64_t sweepTime = 0;
  // The moved selection: earliest position, latest end, lowest and highest
  // value, measured at the move's first step.
  bool measured = false;
  bool hasSelection = false;
  std::int64_t earliest = 0;
  std::int64_t latest = 0;
  std::int64_t lowest = 0;
  std::int64_t highest = 0;
  std::int64_t valueOffset = 0;
};
