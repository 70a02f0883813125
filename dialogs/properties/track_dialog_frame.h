#pragma once
// What the three track dialogs share (windows tree): the track they edit,
// watched while the dialog lives. They write straight into it; their
// openers give them a copy of the real track.

#include "core/refs/object_ref.h"
#include "dialogs/properties/property_dialog.h"

class Track;

class TrackDialogFrame : public PropertyDialog {
 public:
  TrackDialogFrame(int resourceId, RememberedPosition& classPosition, Track& track);
  ~TrackDialogFrame() override;

 protected:
  // Null once the track is gone.
  Track* EditedTrack() const;

 private:
  ObjectRef track_;
};
