#pragma once
// The curve commands of the editor over the points of a curve sequence,
// each one undoable step: a spline fitted to runs of selected points (or to
// the time selection), the spline segments of a range turned into line
// points at grid steps, and a range replaced by one point on every grid
// line. The caller holds the project lock exclusively.

#include "core/project_lock.h"

class Sequence;
class Track;

void TransformToSplineCurve(LockToken& token, Sequence& sequence);
void TransformSplineCurveToLines(LockToken& token, Sequence& sequence, int gridCode);
// The track's parameter gives the value before the first point.
void TransformToGridAlignedPoints(LockToken& token, Sequence& sequence, const Track* track, int gridCode);
