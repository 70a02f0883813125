#pragma once
// Turns a track's curve events (Seq events playing curve sequences) into
// one curve in arrangement time. Where curve events overlap, the one that
// started latest supplies the points; an earlier, longer event resumes
// where a later one inside it ends. Muted events supply nothing.

#include "core/project_lock.h"

class CurveCache;
class TrackEventList;

void FlattenCurves(CurveCache& cache, LockToken& token, const TrackEventList& track);
