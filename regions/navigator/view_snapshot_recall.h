#pragma once
// Recalling an arrangement's zoom snapshots into an editor view: the
// visible time range and, through the view's first Tracks pane, the track
// list's scroll top and track zoom, each where the snapshot holds it.

#include "core/project_lock.h"

class EditorView;
class TracksRegion;
struct ZoomSnapshot;

// The first Tracks pane of the view, or null.
TracksRegion* FirstTracksRegion(const EditorView& view);
// Applies the parts the snapshot holds; the view keeps the others.
void ApplyZoomSnapshot(EditorView& view, const ZoomSnapshot& snapshot);
// Snapshot n (1..9) of the arrangement the view edits, as the frame's
// Shift+digit recalls it; false when the view edits no arrangement or the
// snapshot number is not below the table's count.
bool RecallViewSnapshot(EditorView& view, int snapshot);
