#pragma once
// The windows a track command opens: the track properties dialogs, run on
// a copy of the track that is applied as one undo step on OK, and the
// track's stickie note. The program connects the windows at start-up
// through TheTrackWindowHooks; without one a command opens nothing.

#include <functional>

class ObjectRef;
class Track;

enum class TrackPropertiesDialogKind { kTrack, kEffectTrack, kParameterTrack };

// Runs the properties dialog of a kind modally on the copy held by
// `copy` (the dialog edits the copy under the project lock it takes
// itself); the result is 1 for OK. `focusIndex` is the control that gets
// the keyboard focus (-1 for the dialog's default).
using TrackPropertiesDialogRunner =
    std::function<int(TrackPropertiesDialogKind kind, ObjectRef& copy, int focusIndex)>;
// Shows the stickie-note window bound to the linked track.
using StickieNoteOpener = std::function<void(ObjectRef& track)>;

struct TrackWindowHooks {
  TrackPropertiesDialogRunner runPropertiesDialog;
  StickieNoteOpener openStickieNote;
};
TrackWindowHooks& TheTrackWindowHooks() noexcept;

// The dialog kind for a track: parameter tracks and effect tracks have
// their own.
TrackPropertiesDialogKind PropertiesDialogKindOf(const Track& track) noexcept;

// Shows the properties dialog for the linked track on a copy of it and, on
// OK while the track still exists, applies the copy as "Edit track
// properties" (a group or composite track turned plain moves its child
// tracks out first, in the same step). Takes the project lock by itself and
// releases it while the dialog runs; the caller holds none. An empty runner
// uses the program's.
void EditTrackProperties(ObjectRef& track, int focusIndex = -1, const TrackPropertiesDialogRunner& run = {});

// Opens the stickie note of the linked track (the program's window).
void OpenTrackStickieNote(ObjectRef& track);
