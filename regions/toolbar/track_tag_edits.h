#pragma once
// What the track tag bar does to an arrangement's tags: activating a tag
// within its group, flipping a tag on the focus owner, switching solo, mute
// or record arm on every track with a tag, and giving a tag to exactly the
// tracks with events at the edit cursor or in the loop range. Each edit
// but the activation is one undo step. The caller holds the project lock
// exclusively.

#include <cstdint>

#include "core/project_lock.h"

class Arrangement;
class Track;

// The tag count as the bar uses it: never more than the 32 bits of a mask.
int UsableTagCount(const Arrangement& arrangement) noexcept;

// The focus track climbed up to its top-level track; none without a focus.
Track* FocusOwner(const Arrangement& arrangement) noexcept;

// An active tag, or any tag with `toggle` (Ctrl), switches alone; an
// inactive one becomes the only active tag of its group.
void ActivateTag(LockToken& token, Arrangement& arrangement, int index, bool toggle);

// Flips the tag on the focus owner, "Assign '<tag>' tag to '<track>'";
// false without a focus owner.
bool FlipFocusOwnerTag(LockToken& token, Arrangement& arrangement, int index);

enum class TaggedTrackState { kSolo, kMute, kRecordArm };

// When every track with the tag has the state, switches it off on all of
// them, else on where it is off; one step named by the state and the tag.
// False when no track has the tag.
bool SwitchTaggedTracks(LockToken& token, Arrangement& arrangement, int index, TaggedTrackState state);

// Gives the tag to the tracks with an event at the edit cursor (or in the
// loop range) and takes it from the others; one step, also when nothing
// changes.
bool AssignTagByEvents(LockToken& token, Arrangement& arrangement, int index, bool loopRange);
