/*
 * Holds the edited track through a reference set on construction and released on destruction, so
 * callers must test the returned pointer.
 */
#include "dialogs/properties/track_dialog_frame.h"

#include "model/tracks/track.h"

TrackDialogFrame::TrackDialogFrame(int resourceId, RememberedPosition& classPosition, Track& track)
    : PropertyDialog(resourceId, classPosition) {
  track_.Set(&track);
}

TrackDialogFrame::~TrackDialogFrame() { track_.Reset(); }

Track* TrackDialogFrame::EditedTrack() const { return static_cast<Track*>(track_.Get()); }
